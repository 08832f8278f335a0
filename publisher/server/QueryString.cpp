/*
 * Turns a raw query into decoded pairs, or into one fault and no pairs. Of cuts the query out of a
 * request target; Parse splits it on '&' and hands each piece to Add, which decodes, checks and
 * stores it. The first failure goes through Fail and ends the parse, and Describe puts the stored
 * fault into words.
 */
#include "publisher/server/QueryString.h"

#include "publisher/server/Utf8.h"

namespace Velmet::server {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Gives none when a '%' lacks two hex digits after it. "a%2Fb+c" becomes "a/b c": hi 2 and lo 15
// make 47, the code of '/', and i then skips both digits.
std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the text: in "%4" i + 2 equals the size, so it is
            // refused before text[i + 2] is read.
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = HexValue(text[i + 1]);
            const int lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Keys are shown in error replies: only when they are short printable ASCII.
std::string Printable(std::string_view key) {
    for (const char c : key)
        if (c < 0x21 || c > 0x7E) return "?";
    return std::string(key.substr(0, 32));
}

}  // namespace

std::string_view QueryString::Of(std::string_view target) {
    const size_t q = target.find('?');
    if (q == std::string_view::npos) return {};
    std::string_view query = target.substr(q + 1);
    if (const size_t hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
    return query;
}

bool QueryString::Fail(Fault fault, std::string key) {
    _fault = fault;
    _fault_key = std::move(key);
    // Drops the pairs read so far, so a refused query yields nothing through Get, Has or Count.
    _values.clear();
    return false;
}

bool QueryString::Add(std::string_view pair, const Limits& limits) {
    // The split comes before decoding, so an escaped '=' stays in the key: "a%3Db=c" has the key
    // "a=b". Without a '=' the whole piece is the key and the value is empty.
    const size_t eq = pair.find('=');
    auto key = Decode(pair.substr(0, eq));
    auto value = Decode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
    if (!key || !value) return Fail(Fault::BadEscape, key ? Printable(*key) : "");
    if (key->empty()) return Fail(Fault::EmptyKey);
    if (key->size() > limits.max_key_bytes) return Fail(Fault::KeyTooLong);
    const std::string shown = Printable(*key);
    if (!Utf8::IsValid(*key) || !Utf8::IsValid(*value)) return Fail(Fault::NotUtf8, shown);
    if (Utf8::HasControl(*key) || Utf8::HasControl(*value)) return Fail(Fault::ControlCharacter, shown);
    if (value->size() > limits.max_value_bytes) return Fail(Fault::ValueTooLong, shown);
    // Tested before the key count, so a repeat in a full map is reported as a repeat. emplace
    // alone would silently keep the first value.
    if (_values.count(*key)) return Fail(Fault::RepeatedKey, shown);
    if (_values.size() == limits.max_keys) return Fail(Fault::TooManyKeys);
    _values.emplace(std::move(*key), std::move(*value));
    return true;
}

QueryString QueryString::Parse(std::string_view query, const Limits& limits) {
    QueryString q;
    if (query.size() > limits.max_length) {
        q.Fail(Fault::TooLong);
        return q;
    }
    size_t start = 0;
    // At start == size(), as after "a=1&", substr still works and gives an empty piece, which is
    // skipped; start then becomes size() + 1 and the loop ends.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        const std::string_view pair = query.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) continue;
        if (!q.Add(pair, limits)) return q;
    }
    return q;
}

std::optional<std::string_view> QueryString::Get(std::string_view key) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    // Points into the map, so the view must not outlive this object.
    return std::string_view(it->second);
}

std::string QueryString::Describe() const {
    const std::string key = "'" + _fault_key + "'";
    switch (_fault) {
        case Fault::None:
            return "";
        case Fault::TooLong:
            return "the query string is too long";
        case Fault::TooManyKeys:
            return "the query string has too many parameters";
        case Fault::KeyTooLong:
            return "a query parameter name is too long";
        case Fault::ValueTooLong:
            return "the value of " + key + " is too long";
        case Fault::BadEscape:
            return "the query string has a broken %-escape";
        case Fault::RepeatedKey:
            return "the parameter " + key + " is given more than once";
        case Fault::EmptyKey:
            return "the query string has a parameter without a name";
        case Fault::NotUtf8:
            return "the parameter " + key + " is not UTF-8 text";
        case Fault::ControlCharacter:
            return "the parameter " + key + " holds control characters";
    }
    return "the query string is malformed";
}

}  // namespace Velmet::server
