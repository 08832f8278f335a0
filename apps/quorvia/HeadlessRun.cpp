/*
 * Drives a game session to its end, by a counted loop of fixed-delta frames or by the window loop;
 * both ways leave through Finish, which quits the session and settles the exit code.
 */
#include "apps/quorvia/HeadlessRun.h"

#include <cmath>
#include <cstdio>

#include "apps/quorvia/GameSession.h"
#include "apps/quorvia/WindowedRun.h"
#include "engine/core/Engine.h"

namespace qv::app {

namespace {

// A scene that cannot load leaves nothing to play: the run ends with its content error.
int Finish(GameSession& session, int code) {
    session.Quit();
    if (session.LoadError().empty()) return code;
    std::fprintf(stderr, "quorvia: %s\n", session.LoadError().c_str());
    return 1;
}

}  // namespace

int RunHeadless(const AppOptions& options) {
    GameSession session(options);
    Engine& engine = session.GetEngine();
    long frames = options.frames;
    // A negative count leaves the length to the seconds option, or to 10 s when that is not
    // positive.
    if (frames < 0) {
        const double seconds = options.seconds > 0 ? options.seconds : 10.0;
        // Rounds up, after taking off a sliver so that a quotient a rounding error above a whole
        // number costs no extra frame: 1 s at 0.25 gives 4, 1.1 s gives 5.
        frames = static_cast<long>(std::ceil(seconds / options.fixedDt - 1e-9));
    }
    for (long i = 0; i < frames && session.KeepRunning(); ++i) engine.Frame(options.fixedDt);
    const int code = Finish(session, 0);
    std::printf("%s\n", session.Summary().c_str());
    return code;
}

int RunWindowedGame(const AppOptions& options) {
    GameSession session(options);
    const int code = session.KeepRunning() ? RunWindowed(session, options) : 0;
    return Finish(session, code);
}

}  // namespace qv::app
