/*
 * Wraps OpenSSL's HMAC, digest and random functions and returns their bytes as hex, two digits a
 * byte. A failure throws, so a caller gets no partial result.
 */
#include "publisher/server/Crypto.h"

#include "publisher/wire/HexText.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace Velmet::server {

std::string Crypto::KeyedHash(std::string_view key, std::string_view text) {
    // Sized for OpenSSL's largest digest; SHA-256 fills 32 bytes of it, which `length` reports,
    // giving 64 hex digits.
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac, &length))
        throw std::runtime_error("HMAC-SHA256 failed");
    return wire::HexText::Encode(mac, length);
}

std::string Crypto::Sha256(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr))
        throw std::runtime_error("SHA-256 failed");
    return wire::HexText::Encode(digest, length);
}

std::string Crypto::RandomHex(size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    // Success is exactly 1: failure can be 0 or -1, and -1 would pass a plain truth test.
    if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1)
        throw std::runtime_error("the secure random source failed");
    return wire::HexText::Encode(buffer.data(), buffer.size());
}

}  // namespace Velmet::server
