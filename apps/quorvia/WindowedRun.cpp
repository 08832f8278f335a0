#include "apps/quorvia/WindowedRun.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/quorvia/GameSession.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/FrameLimiter.h"
#include "engine/render/GameView.h"
#include "engine/tuning/ContentWatcher.h"

namespace qv::app {
namespace {

// Frames to step at the fixed delta so that the simulated clock reaches the screenshot time.
long ScreenshotFrames(const AppOptions& o) {
    return std::max(1L, static_cast<long>(std::ceil(o.screenshotAt / o.fixedDt - 1e-9)));
}

// Steps at the fixed delta, so the simulated time is exact, and paces the frames in real time, so that
// what loads in the background meanwhile is as far along as on a player's screen at that moment.
int RunScreenshot(GameSession& session, render::GameView& view, const AppOptions& o) {
    Engine& engine = session.GetEngine();
    const long frames = ScreenshotFrames(o);
    render::FrameLimiter limiter;
    limiter.SetRate(static_cast<int>(std::lround(1.0 / o.fixedDt)));
    for (long i = 0; i < frames; ++i) {
        if (!session.KeepRunning()) return 0;
        if (!view.PumpEvents(engine)) return 0;
        limiter.Wait();
        const double start = Time::SteadySeconds();
        engine.Frame(o.fixedDt);
        view.RecordSimulation(Time::SteadySeconds() - start);
        view.Render(engine);
        if (i + 1 < frames) view.Present();
    }
    std::string error;
    if (!render::screenshot::WritePng(o.screenshot, view.Capture(), &error)) {
        std::fprintf(stderr, "quorvia: cannot write the screenshot %s: %s\n", o.screenshot.c_str(),
                     error.c_str());
        return 1;
    }
    std::printf("quorvia: screenshot of %.3f s written to %s\n", engine.GetClock().time,
                o.screenshot.c_str());
    return 0;
}

int RunInteractive(GameSession& session, render::GameView& view) {
    Engine& engine = session.GetEngine();
    render::FrameLimiter limiter;
    while (session.KeepRunning()) {
        if (!view.PumpEvents(engine)) break;
        if (view.Minimised()) {
            // Nothing to show: wait for the window to come back instead of spinning.
            render::Window::WaitForEvent(100);
            limiter.Reset();
            continue;
        }
        // "No limit" (a rate of 0 or less) draws as fast as it can: no sleep, and the swap does not wait.
        limiter.SetRate(Application::TargetFrameRate());
        const float delta = limiter.Wait();
        const double start = Time::SteadySeconds();
        engine.Frame(delta);
        view.RecordSimulation(Time::SteadySeconds() - start);
        view.Render(engine);
        view.Present();
    }
    return 0;
}

}  // namespace

bool WindowingAvailable() {
    // Without a display or an explicit driver there is nothing to probe (and SDL's probe prints noise).
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        return false;
    return render::Window::VideoAvailable();
}

int RunWindowed(GameSession& session, const AppOptions& options) {
    Application::SetHeadless(false);
    render::GameView view;
    render::WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    std::string error;
    if (!view.Open(settings, &error)) {
        std::fprintf(stderr, "quorvia: cannot open the game window: %s\n", error.c_str());
        return 1;
    }
    if (!options.contentDir.empty()) view.SetContentRoot(options.contentDir);
    // Closing the window ends the loop; the caller then sends the quit notification (the save).
    if (!options.screenshot.empty()) return RunScreenshot(session, view, options);
    // Only a player hears the game: headless runs, screenshots and tests open no audio device.
    AudioService::Get().OpenDevice();
    // A designer editing content files sees them at once.
    ContentWatcher::Get().Enable();
    return RunInteractive(session, view);
}

}  // namespace qv::app
