#pragma once
#include "apps/quorvia/AppOptions.h"

namespace qv::app {

// Boots the game and steps it at the fixed delta for the asked frames or seconds; prints a summary.
int RunHeadless(const AppOptions& options);
// Boots the game and hands the engine to the window loop.
int RunWindowedGame(const AppOptions& options);

}  // namespace qv::app
