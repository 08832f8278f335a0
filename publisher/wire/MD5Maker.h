#pragma once
#include <string>
#include <string_view>

namespace Velmet::wire {

// The signature of the publisher's account requests: an MD5 digest (RFC 1321) in lower-case hex.
class MD5Maker {
  public:
    // The 32 lower-case hexadecimal digits of the MD5 digest of the UTF-8 bytes of `input`.
    static std::string CalculateMD5(std::string_view input);
    // The digest of package_id + time + key, joined without separators.
    static std::string GenerateSignature(std::string_view package_id, std::string_view time,
                                         std::string_view key);
};

}  // namespace Velmet::wire
