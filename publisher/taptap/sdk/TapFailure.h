#pragma once
#include <string>

namespace qv::taptap {

// Why a platform request failed. An SDK failure carries the platform's code (80002: the player
// cancelled the login); any other failure (the platform could not run the request at all) has only a
// message.
struct TapFailure {
    static constexpr int kLoginCancelled = 80002;

    bool sdk = true;
    int code = 0;
    std::string message;
};

}  // namespace qv::taptap
