#include "apps/quorvia/HeadlessRun.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "apps/quorvia/GameSession.h"
#include "apps/quorvia/WindowedRun.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"

namespace qv::app {

namespace {

// A scene that cannot load leaves nothing to play: the run ends with its content error.
int Finish(GameSession& session, int code) {
    session.Quit();
    if (session.LoadError().empty()) return code;
    std::fprintf(stderr, "quorvia: %s\n", session.LoadError().c_str());
    return 1;
}

// A headless run is as fast as the machine, but a server answers in its own time: while a request is in
// flight a frame takes at least its step of wall-clock time, so the game waits as long for a reply as
// it would in a window, and its routines see the reply after as much game time as really passed.
class NetworkPace {
  public:
    explicit NetworkPace(double step) : _step(std::chrono::duration<double>(step)) {}
    void AfterFrame(Engine& engine) {
        const auto now = Clock::now();
        const net::HttpClient* http = engine.FindService<net::HttpClient>();
        if (http && http->InFlight() > 0 && now < _last + _step) {
            std::this_thread::sleep_until(_last + _step);
            _last = Clock::now();
        } else {
            _last = now;
        }
    }

  private:
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> _step;
    Clock::time_point _last = Clock::now();
};

}  // namespace

int RunHeadless(const AppOptions& options) {
    GameSession session(options);
    Engine& engine = session.GetEngine();
    long frames = options.frames;
    if (frames < 0) {
        const double seconds = options.seconds > 0 ? options.seconds : 10.0;
        frames = static_cast<long>(std::ceil(seconds / options.fixedDt - 1e-9));
    }
    NetworkPace pace(options.fixedDt);
    for (long i = 0; i < frames && session.KeepRunning(); ++i) {
        engine.Frame(options.fixedDt);
        pace.AfterFrame(engine);
    }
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
