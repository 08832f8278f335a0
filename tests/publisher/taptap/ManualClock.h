#pragma once
#include "publisher/taptap/standin/StandInClock.h"

namespace qv::test {

// A wall clock that moves only when the test says.
class ManualClock final : public taptap::StandInClock {
  public:
    explicit ManualClock(taptap::LocalTime start) : _now(start) {}
    taptap::LocalTime Now() const override { return _now; }
    void Set(taptap::LocalTime now) { _now = now; }
    void Advance(double seconds) { _now.seconds += seconds; }

  private:
    taptap::LocalTime _now;
};

}  // namespace qv::test
