#pragma once
#include <cstdint>
#include <string>

#include "publisher/taptap/standin/AgeRange.h"

namespace qv::taptap {

// One account of the stand-in platform. `id` never leaves the platform: games see openids derived from
// it. Play time is counted per day (days since 1970-01-01, local time).
struct StandInAccount {
    std::string id;
    std::string name;
    AgeRange age_range = AgeRange::Unverified;
    int64_t playedDay = 0;
    double played_seconds = 0;
};

}  // namespace qv::taptap
