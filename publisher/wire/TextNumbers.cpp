/*
 * Parses trimmed text strictly: the whole of it must be one number or boolean, and anything else,
 * empty text and overflow included, gives nullopt.
 */
#include "publisher/wire/TextNumbers.h"

#include <strings.h>
#include <cctype>
#include <charconv>

#include <type_traits>

namespace Velmet::wire {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

template <class I>
std::optional<I> ParseWhole(std::string_view text) {
    text = Trim(text);
    const bool plus = !text.empty() && text.front() == '+';
    // std::from_chars takes no leading '+', so it is removed here.
    if (plus) text.remove_prefix(1);
    // A '-' counts only for signed types and not after a '+', so "+-5" is refused.
    const bool minus = !text.empty() && text.front() == '-' && !plus && std::is_signed_v<I>;
    if (text.empty() || (!std::isdigit(static_cast<unsigned char>(text.front())) && !minus))
        return std::nullopt;
    I value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // As int32_t, "2147483648" fails through ec, and "12a" because end stops at the 'a'.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int32_t> TextNumbers::ParseInt32(std::string_view text) {
    return ParseWhole<int32_t>(text);
}

std::optional<uint64_t> TextNumbers::ParseUInt64(std::string_view text) {
    return ParseWhole<uint64_t>(text);
}

std::optional<bool> TextNumbers::ParseBool(std::string_view text) {
    text = Trim(text);
    // The size test bounds the comparison, as a string_view need not end in a null.
    if (text.size() == 4 && strncasecmp(text.data(), "true", 4) == 0) return true;
    if (text.size() == 5 && strncasecmp(text.data(), "false", 5) == 0) return false;
    return std::nullopt;
}

}  // namespace Velmet::wire
