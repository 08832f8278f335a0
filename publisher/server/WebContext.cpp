/*
 * Gathers the parts of one HTTP request into a context and reads typed values out of them.
 * Create() takes over the strings and copies the Authorization header into the token, which the
 * client id and key checks use; the number and boolean readers parse the body. Query parameters
 * are not stored apart: GetQuery() scans the path afresh on each call.
 */
#include "publisher/server/WebContext.h"

#include "publisher/wire/TextNumbers.h"

namespace Velmet::server {
namespace {

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only, whatever the locale, which is enough for HTTP header names.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding as browsers and HTTP libraries read a query: '+' is a space, a broken escape stays.
std::string Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            // "%2F" gives 2 * 16 + 15 = 47, a slash. The two digits are skipped here and the
            // percent sign by the loop.
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

WebContext WebContext::Create(std::string method, std::string_view target, Headers headers, std::string body,
                              std::string ip) {
    WebContext context;
    context.method = std::move(method);
    // Drops the first character and keeps the query: "/user?x=1" becomes "user?x=1".
    if (!target.empty()) context.path = std::string(target.substr(1));
    context.headers = std::move(headers);
    if (const auto token = context.GetHeader("Authorization")) context.token = std::string(*token);
    context.data = std::move(body);
    context.ip = std::move(ip);
    return context;
}

uint64_t WebContext::GetInt64() const {
    // Text that does not parse reads as 0, so a caller cannot tell it from a real 0.
    return wire::TextNumbers::ParseUInt64(data).value_or(0);
}

int WebContext::GetInt() const {
    return wire::TextNumbers::ParseInt32(data).value_or(0);
}

bool WebContext::GetBool() const {
    return wire::TextNumbers::ParseBool(data).value_or(false);
}

uint64_t WebContext::GetClientID() const {
    return token ? wire::TextNumbers::ParseUInt64(*token).value_or(0) : 0;
}

bool WebContext::IsKeyValid(std::string_view key) const {
    return token && *token == key;
}

std::optional<std::string> WebContext::GetQuery(std::string_view key) const {
    const size_t mark = path.find('?');
    if (mark == std::string::npos) return std::nullopt;
    std::string_view query = std::string_view(path).substr(mark + 1);
    if (const size_t hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
    // Pairs are split before decoding, so an encoded "&" or "=" stays inside its value. The first
    // matching key wins. In "a=1&b", asking for b gives an empty string, while asking for c gives
    // nullopt.
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const size_t eq = pair.find('=');
        if (Decode(pair.substr(0, eq)) != key) continue;
        return eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1));
    }
    return std::nullopt;
}

std::optional<std::string_view> WebContext::GetHeader(std::string_view name) const {
    // The first match wins, and the view points into `headers`, so it must not outlive this
    // context.
    for (const auto& [n, v] : headers)
        if (SameName(n, name)) return std::string_view(v);
    return std::nullopt;
}

}  // namespace Velmet::server
