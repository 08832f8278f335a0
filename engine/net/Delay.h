#pragma once
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace qv::net {

// A wait of at least `milliseconds` of wall-clock time, for routines (`co_await net::Delay(200)`).
// Network replies and transport time-outs run on the wall clock, so polling them does too: the engine's
// unscaled time is the fixed delta in headless runs and would drift from the transport's clock.
// Like every wait, it lasts at least one frame.
struct Delay {
    explicit Delay(int milliseconds) : deadline(Time::SteadySeconds() + milliseconds / 1000.0) {}
    double deadline;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        qv::detail::SuspendOnCondition(h, [d = deadline] { return Time::SteadySeconds() >= d; });
    }
    void await_resume() const noexcept {}
};

}  // namespace qv::net
