#pragma once
#include "apps/quorvia/AppOptions.h"

namespace qv::app {

class GameSession;

// True when this build can open a window (the render module is present).
bool WindowingAvailable();
// Runs the frame loop in a window until the player closes it, the screenshot is taken or the session
// stops (a quit asked for, a signal, a scene that failed to load). Returns the process exit code.
int RunWindowed(GameSession& session, const AppOptions& options);

}  // namespace qv::app
