/*
 * Adds the unscaled engine time elapsed since construction to the start moment, so nothing has to
 * advance the clock.
 */
#include "publisher/taptap/standin/ScriptedClock.h"

#include "engine/core/Time.h"

namespace qv::taptap {

ScriptedClock::ScriptedClock(LocalTime start) : _start(start), _origin(Time::UnscaledNow()) {}

LocalTime ScriptedClock::Now() const {
    return {_start.seconds + (Time::UnscaledNow() - _origin)};
}

}  // namespace qv::taptap
