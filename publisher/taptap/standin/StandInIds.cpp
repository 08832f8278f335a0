#include "publisher/taptap/standin/StandInIds.h"

#include "publisher/wire/HexText.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace qv::taptap {
namespace {

// The first 16 bytes of SHA-256 over the text, as hex.
std::string Digest(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return Velmet::wire::HexText::Encode(digest, 16);
}

}  // namespace

std::string StandInIds::RandomHex(size_t bytes) {
    std::vector<unsigned char> data(bytes);
    if (RAND_bytes(data.data(), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("no secure random source");
    return Velmet::wire::HexText::Encode(data.data(), bytes);
}

std::string StandInIds::Openid(const std::string& accountId, const std::string& client_id) {
    return Digest("openid\n" + accountId + "\n" + client_id);
}

std::string StandInIds::Unionid(const std::string& accountId) {
    return Digest("unionid\n" + accountId);
}

}  // namespace qv::taptap
