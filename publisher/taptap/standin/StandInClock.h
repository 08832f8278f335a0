#pragma once
#include "publisher/taptap/standin/LocalTime.h"

namespace qv::taptap {

// The wall clock the anti-addiction rules read: the system's, or one a test or a scripted run sets.
class StandInClock {
  public:
    virtual ~StandInClock() = default;
    virtual LocalTime Now() const = 0;
};

}  // namespace qv::taptap
