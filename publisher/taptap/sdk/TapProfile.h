#pragma once
#include <string>

namespace qv::taptap {

// The signed-in account as the game sees it. `openid` identifies the account for this game only (another
// client id sees another openid); `unionid` is the same for every game of the account. No credentials.
struct TapProfile {
    std::string openid;
    std::string unionid;
    std::string name;
    std::string avatar;

    std::string ToJson() const;
};

}  // namespace qv::taptap
