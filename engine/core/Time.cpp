/*
 * Reads frame timing from the clock held by the engine singleton; the wall-clock methods sample
 * the steady clock at the moment of the call instead.
 */
#include "engine/core/Time.h"

#include <chrono>

#include "engine/core/Engine.h"

namespace qv {

static Clock& clock() {
    return Engine::Instance().GetClock();
}

float Time::DeltaTime() {
    return clock().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return clock().unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return clock().fixedDeltaTime;
}
float Time::MaximumDeltaTime() {
    return clock().maximumDeltaTime;
}
float Time::TimeScale() {
    return clock().timeScale;
}
// Negative scales are stored as 0: -0.5 becomes 0.
void Time::SetTimeScale(float scale) {
    clock().timeScale = scale < 0 ? 0 : scale;
}
double Time::Now() {
    return clock().time;
}
double Time::UnscaledNow() {
    return clock().unscaledTime;
}
double Time::SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
double Time::RealtimeSinceStartup() {
    // Both terms count from the steady clock's origin, so it cancels out: 103.5 now and a start of
    // 100 give 3.5.
    return SteadySeconds() - clock().wallStart;
}
uint64_t Time::FrameCount() {
    return clock().frameCount;
}
bool Time::InFixedStep() {
    return clock().inFixedStep;
}

}  // namespace qv
