/*
 * Joins package id, time and key into one text and hashes it with OpenSSL, giving the signature
 * ApiUrl puts in each request. Main prints one such signature made from the test settings.
 */
#include "publisher/api/MD5Maker.h"

#include "publisher/web/HexText.h"

#include <openssl/evp.h>

#include <chrono>
#include <cstdio>

namespace Velmet {
namespace {

// Set during static initialization, so Main measures time from about program start.
const auto g_start = std::chrono::steady_clock::now();

}  // namespace

std::string MD5Maker::test_package_id = "1";
std::string MD5Maker::test_key = "0123456789abcdef0123456789abcdef";

std::string MD5Maker::CalculateMD5(std::string_view input) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failed digest gives an empty string; on success length is 16, which makes 32 hex digits.
    if (!EVP_Digest(input.data(), input.size(), digest, &length, EVP_md5(), nullptr)) return {};
    return HexText::Encode(digest, length);
}

std::string MD5Maker::GenerateSignature(std::string_view package_id, std::string_view time,
                                        std::string_view key) {
    std::string text;
    text.reserve(package_id.size() + time.size() + key.size());
    text.append(package_id).append(time).append(key);
    return CalculateMD5(text);
}

void MD5Maker::Main() {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
    char running[32];
    // %g keeps six significant digits: 12.3456789 seconds are signed as 12.3457.
    std::snprintf(running, sizeof running, "%g", seconds);
    std::printf("Signature: %s\n", GenerateSignature(test_package_id, running, test_key).c_str());
}

}  // namespace Velmet
