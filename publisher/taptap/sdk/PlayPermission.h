#pragma once
#include <string>

namespace qv::taptap {

// Whether the anti-addiction service lets the signed-in player play now. While it does not, `code` is
// the event that stopped play and `message` says why, for the game to show.
struct PlayPermission {
    bool allowed = true;
    int code = 0;
    std::string message;
};

}  // namespace qv::taptap
