#pragma once
#include <cstdint>
#include <string>

namespace qv::taptap {

// What a successful login hands the game: a MAC access token for the platform's servers. Every part
// but its kind and lifetime is a credential.
struct AccessToken {
    std::string token_type = "mac";
    std::string access_token;
    std::string mac_key;
    std::string mac_algorithm = "hmac-sha-256";
    int64_t expires_in = 0;  // seconds

    // The whole token as JSON text, credentials included: for the platform's servers, never for a log.
    std::string ToJson() const;
    // The token as JSON text fit for a log: its kind, the last four characters of the access token and
    // its lifetime; the MAC key is left out.
    std::string RedactedJson() const;
};

}  // namespace qv::taptap
