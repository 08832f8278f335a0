#pragma once

namespace qv::app {

// Terminate, hang-up and interrupt signals end a run the way closing the window does. The handler only
// records the signal; the frame loops stop at the next frame boundary, the save is written on the main
// thread by the quit notification, and then the process ends by that same signal. A second signal while
// the first one is being handled ends the process at once.
class QuitSignal {
  public:
    // Before anything else starts (SDL then leaves these signals to us).
    static void Install();
    // The signal received, 0 while none has been.
    static int Received();
    // After the quit: ends the process by the signal received, if any; otherwise returns.
    static void EndProcessIfReceived();
};

}  // namespace qv::app
