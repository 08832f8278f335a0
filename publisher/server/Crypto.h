#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace Velmet::server {

// The server's few uses of OpenSSL, in lower-case hex.
class Crypto {
  public:
    // HMAC-SHA256 of `text` under `key`: how identity numbers are kept (the key is a setting, never
    // stored beside the hashes).
    static std::string KeyedHash(std::string_view key, std::string_view text);
    // SHA-256 of bytes: the names of stored pictures.
    static std::string Sha256(std::string_view bytes);
    // `bytes` bytes from the system's secure random source; throws when it fails.
    static std::string RandomHex(size_t bytes);
};

}  // namespace Velmet::server
