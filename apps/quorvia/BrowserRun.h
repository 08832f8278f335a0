#pragma once
#include "apps/quorvia/AppOptions.h"

namespace qv::app {

// The game in a browser page. The page cannot block, so the browser's animation frames drive the frame
// loop; hiding the page (another tab, the phone's home screen, a locked screen) pauses the game, which
// writes the save, and the browser's storage takes it at once, since a phone may close a hidden tab
// without a word; leaving the page quits the game the same way. Starts the session and returns at once:
// the page goes on running the game.
int RunInBrowser(const AppOptions& options);

}  // namespace qv::app
