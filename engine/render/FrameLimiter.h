#pragma once
#include <chrono>

namespace qv::render {

// Paces frames to a rate by sleeping until each frame's deadline. A frame that runs late moves the
// schedule instead of being followed by a burst of catch-up frames.
class FrameLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    // rate <= 0: no pacing.
    void SetRate(int framesPerSecond);
    int Rate() const { return _rate; }
    // Whether Wait sleeps at all ("no limit" is a rate of 0 or less).
    bool Paces() const { return _rate > 0; }
    // Blocks until the next frame may start; returns the real time since the previous call, in seconds.
    float Wait();
    // Forgets the schedule (after a pause, so the first frame back does not report the pause).
    void Reset();

  private:
    int _rate = 0;
    Clock::time_point _deadline{};
    Clock::time_point _last{};
    bool _started = false;
};

}  // namespace qv::render
