/*
 * Writes a token as JSON in two forms, one complete and one shortened for logs. ordered_json keeps
 * the members in the order written here, where plain json would sort them by name.
 */
#include "publisher/taptap/sdk/AccessToken.h"

#include <nlohmann/json.hpp>

namespace qv::taptap {
namespace {

// Short tokens show nothing of themselves.
std::string LastFour(const std::string& secret) {
    // From eight characters on, at least four stay hidden: "abcdefgh" gives "…efgh".
    if (secret.size() < 8) return "…";
    return "…" + secret.substr(secret.size() - 4);
}

}  // namespace

std::string AccessToken::ToJson() const {
    return nlohmann::ordered_json{{"token_type", token_type},
                                  {"access_token", access_token},
                                  {"mac_key", mac_key},
                                  {"mac_algorithm", mac_algorithm},
                                  {"expires_in", expires_in}}
        .dump();
}

std::string AccessToken::RedactedJson() const {
    return nlohmann::ordered_json{
        {"token_type", token_type}, {"access_token", LastFour(access_token)}, {"expires_in", expires_in}}
        .dump();
}

}  // namespace qv::taptap
