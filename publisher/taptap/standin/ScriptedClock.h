#pragma once
#include "publisher/taptap/standin/StandInClock.h"

namespace qv::taptap {

// A wall clock that starts at a set moment and runs with the engine's unscaled time, so that a headless
// run with a fixed frame delta sees the same times on every run.
class ScriptedClock final : public StandInClock {
  public:
    explicit ScriptedClock(LocalTime start);
    LocalTime Now() const override;

  private:
    LocalTime _start;
    double _origin;  // engine unscaled time at the start
};

}  // namespace qv::taptap
