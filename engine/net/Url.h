#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qv::net {

// The parts of an absolute address that decide where a request goes.
struct UrlOrigin {
    std::string scheme;  // lower case
    std::string host;    // lower case
    int port = 0;        // the scheme's default when the address names none
    bool operator==(const UrlOrigin&) const = default;
};

class Url {
  public:
    // A query component as browsers and servers expect it: UTF-8 bytes, everything but the unreserved
    // characters (letters, digits, - _ . ~) as %XX with upper-case hex digits; a space is %20.
    static std::string EscapeDataString(std::string_view text);
    // An address with the characters that may not appear in one (spaces, controls, quotes, non-ASCII
    // bytes...) percent-encoded, the way the HTTP client sends it; empty when it cannot be parsed as an
    // absolute address.
    static std::string Normalize(std::string_view url);
    // Scheme, host and port of an absolute address; none when it has no scheme or host.
    static std::optional<UrlOrigin> OriginOf(std::string_view url);
    // http or https with a host.
    static bool IsWebAddress(std::string_view url);
    // Whether the host is this machine (localhost, 127.x.x.x, ::1).
    static bool IsLoopbackHost(std::string_view host);
};

}  // namespace qv::net
