#pragma once
#include "apps/quorvia/AppOptions.h"

namespace qv {
class Engine;
}

namespace qv::app {

// Registers the game's content types, then sets up content, the build list and the game's services on a
// new engine.
void SetUpGame(Engine& engine, const AppOptions& options);
// Runs the start-up hooks that precede the first frame (the boot-scene switch) and the input script.
void BeforeFirstFrame(Engine& engine);

}  // namespace qv::app
