#include "apps/quorvia/WindowedRun.h"

// Used when the render module is not built: the game always runs headless.
namespace qv::app {
bool WindowingAvailable() {
    return false;
}
int RunWindowed(GameSession&, const AppOptions&) {
    return 2;
}
}  // namespace qv::app
