#include "publisher/wire/MD5Maker.h"

#include "publisher/wire/HexText.h"

#include <openssl/evp.h>

namespace Velmet::wire {

std::string MD5Maker::CalculateMD5(std::string_view input) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Fetched once: looking the algorithm up again for every digest costs more than the digest.
    static EVP_MD* const md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    if (!md5 || !EVP_Digest(input.data(), input.size(), digest, &length, md5, nullptr)) return {};
    return HexText::Encode(digest, length);
}

std::string MD5Maker::GenerateSignature(std::string_view package_id, std::string_view time,
                                        std::string_view key) {
    std::string text;
    text.reserve(package_id.size() + time.size() + key.size());
    text.append(package_id).append(time).append(key);
    return CalculateMD5(text);
}

}  // namespace Velmet::wire
