/*
 * Parses and rewrites addresses with libcurl's own URL parser. Parse is the shared way in: it
 * escapes disallowed bytes and fills a handle that lives for one call, from which Normalize and
 * OriginOf read the parts they need. IsWebAddress builds on OriginOf, while the loopback test
 * works on a bare host.
 */
#include "engine/net/Url.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

namespace qv::net {
namespace {

struct UrlHandle {
    CURLU* h = curl_url();
    ~UrlHandle() { curl_url_cleanup(h); }
};

// Copies the part, since curl's string has to be released with curl_free. A missing part and a
// failed read both come back empty.
std::string Part(CURLU* h, CURLUPart part, unsigned flags = 0) {
    char* value = nullptr;
    if (curl_url_get(h, part, &value, flags) != CURLUE_OK || !value) return {};
    std::string out(value);
    curl_free(value);
    return out;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The characters an address may hold as they are (unreserved and reserved ones, and '%' of escapes).
bool AllowedInUrl(unsigned char c) {
    return std::isalnum(c) ||
           std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(static_cast<char>(c)) != std::string_view::npos;
}

// A '%' passes unchanged, so escapes already present are not escaped twice: "a b%20c" becomes
// "a%20b%20c".
std::string EscapeDisallowed(std::string_view url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size());
    for (const unsigned char c : url) {
        if (AllowedInUrl(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Parses an absolute address, percent-encoding what may not appear in one first (a NUL byte too, so
// that nothing cuts the address short in the C interfaces below).
bool Parse(UrlHandle& u, std::string_view url) {
    if (!u.h) return false;
    const std::string text = EscapeDisallowed(url);
    // The flag lets schemes curl cannot transfer parse as well; IsWebAddress is where they are
    // turned down.
    return curl_url_set(u.h, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
}

}  // namespace

// Unlike EscapeDisallowed this also encodes '%' and the separators, so "a/b%" becomes "a%2Fb%25".
std::string Url::EscapeDataString(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string Url::Normalize(std::string_view url) {
    UrlHandle u;
    if (!Parse(u, url)) return {};
    return Part(u.h, CURLUPART_URL);
}

std::optional<UrlOrigin> Url::OriginOf(std::string_view url) {
    UrlHandle u;
    if (!Parse(u, url)) return std::nullopt;
    UrlOrigin o;
    o.scheme = Lower(Part(u.h, CURLUPART_SCHEME));
    o.host = Lower(Part(u.h, CURLUPART_HOST));
    if (o.scheme.empty() || o.host.empty()) return std::nullopt;
    // An https address without a port gives 443 and so equals one that spells it out. With no port
    // known the text is empty and atoi gives 0.
    o.port = std::atoi(Part(u.h, CURLUPART_PORT, CURLU_DEFAULT_PORT).c_str());
    return o;
}

bool Url::IsWebAddress(std::string_view url) {
    const auto origin = OriginOf(url);
    return origin && (origin->scheme == "http" || origin->scheme == "https");
}

bool Url::IsLoopbackHost(std::string_view host) {
    std::string h = Lower(std::string(host));
    if (h == "localhost") return true;
    // Addresses write IPv6 hosts in brackets, which inet_pton does not accept.
    if (h.size() > 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
    in_addr v4{};
    if (inet_pton(AF_INET, h.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, h.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

}  // namespace qv::net
