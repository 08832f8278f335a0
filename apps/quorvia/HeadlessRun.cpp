#include "apps/quorvia/HeadlessRun.h"

#include <cmath>
#include <cstdio>

#include "apps/quorvia/GameSession.h"
#include "apps/quorvia/WindowedRun.h"
#include "engine/core/Engine.h"

namespace qv::app {

int RunHeadless(const AppOptions& options) {
    GameSession session(options);
    Engine& engine = session.GetEngine();
    long frames = options.frames;
    if (frames < 0) {
        const double seconds = options.seconds > 0 ? options.seconds : 10.0;
        frames = static_cast<long>(std::ceil(seconds / options.fixedDt - 1e-9));
    }
    for (long i = 0; i < frames && !engine.QuitRequested(); ++i) engine.Frame(options.fixedDt);
    session.Quit();
    std::printf("%s\n", session.Summary().c_str());
    return 0;
}

int RunWindowedGame(const AppOptions& options) {
    GameSession session(options);
    const int code = RunWindowed(session.GetEngine(), options);
    session.Quit();
    return code;
}

}  // namespace qv::app
