/*
 * Steps a deadline forward by one period per call and sleeps until it, so that small oversleeps do
 * not add up over many frames.
 */
#include "engine/render/FrameLimiter.h"

#include <thread>

namespace qv::render {

void FrameLimiter::SetRate(int framesPerSecond) {
    if (framesPerSecond == _rate) return;
    _rate = framesPerSecond;
    _started = false;
}

void FrameLimiter::Reset() {
    _started = false;
}

float FrameLimiter::Wait() {
    const auto now = Clock::now();
    if (!_started) {
        _started = true;
        _last = now;
        _deadline = now;
        return 0.f;
    }
    if (_rate > 0) {
        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / _rate));
        _deadline += period;
        // At 50 frames a second the period is 20 ms: a deadline 30 ms past is moved to now, while
        // one 10 ms past stands and the next frame makes up the lag.
        if (_deadline < now - period) _deadline = now;  // running late: do not burst
        std::this_thread::sleep_until(_deadline);
    }
    const auto end = Clock::now();
    const float dt = std::chrono::duration<float>(end - _last).count();
    _last = end;
    return dt;
}

}  // namespace qv::render
