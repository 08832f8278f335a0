#pragma once
#include "apps/quorvia/AppOptions.h"

namespace qv {
class Engine;
}

namespace qv::app {

// True when this build can open a window (the render module is present).
bool WindowingAvailable();
// Runs the frame loop in a window until the player closes it (or the screenshot is taken).
// Returns the process exit code.
int RunWindowed(Engine& engine, const AppOptions& options);

}  // namespace qv::app
