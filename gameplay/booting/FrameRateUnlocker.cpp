/*
 * Passes the stored rate to the application once, at creation.
 */
#include "gameplay/booting/FrameRateUnlocker.h"

#include "engine/core/Application.h"

namespace qv {

void FrameRateUnlocker::OnCreate() {
    Application::SetTargetFrameRate(_targetFrameRate);
}

}  // namespace qv
