#include "gameplay/booting/FrameRateUnlocker.h"

#include "engine/core/Application.h"

namespace qv {

QV_REGISTER_COMPONENT(FrameRateUnlocker)

void FrameRateUnlocker::OnCreate() {
    Application::SetTargetFrameRate(_targetFrameRate);
}

}  // namespace qv
