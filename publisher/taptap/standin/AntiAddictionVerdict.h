#pragma once

namespace qv::taptap {

// What the rules say about playing now: allowed (code kPlayAllowed) for how long, or the code of the
// reason play must stop.
struct AntiAddictionVerdict {
    bool allowed = true;
    int code = 0;
    double seconds_left = -1;  // while allowed; -1 without limit
};

}  // namespace qv::taptap
