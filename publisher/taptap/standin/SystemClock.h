#pragma once
#include "publisher/taptap/standin/StandInClock.h"

namespace qv::taptap {

// The machine's local time.
class SystemClock final : public StandInClock {
  public:
    LocalTime Now() const override;
};

}  // namespace qv::taptap
