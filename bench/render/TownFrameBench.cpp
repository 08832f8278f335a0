// The town as a player sees it on the desktop: one frame of the shipped town (boot, then level 1, the
// player standing on the square), updated and drawn at 1280 x 720 by the OpenGL renderer on SDL's
// offscreen driver. BM_TownFrameDrawn is the main thread's share (game and drawing calls, as tests/web
// measures the page); BM_TownFrameDrawnFinished waits for the drawing too (Mesa's software renderer here).
#include <epoxy/gl.h>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "apps/quorvia/GameSession.h"
#include "bench/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/GameView.h"

namespace {

constexpr float kStep = 1.f / 60.f;

struct Town {
    std::string dataDir;
    std::unique_ptr<qv::app::GameSession> session;
    qv::render::GameView view;
    bool ok = false;

    Town() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        dataDir = (std::filesystem::temp_directory_path() / ("qv-bench-town-" + std::to_string(::getpid())))
                      .string();
        std::filesystem::remove_all(dataDir);
        qv::app::AppOptions options;
        options.dataDir = dataDir;
        options.logLevel = qv::LogLevel::Error;
        session = std::make_unique<qv::app::GameSession>(options);
        qv::render::WindowSettings settings;
        settings.visible = false;
        std::string error;
        if (!view.Open(settings, &error)) return;
        qv::Engine& engine = session->GetEngine();
        for (int i = 0; i < 600; ++i) {
            Frame();
            const qv::Scene* scene = engine.Scenes().GetActiveScene();
            if (scene && scene->BuildIndex() == 1) {
                ok = true;
                break;
            }
        }
        for (int i = 0; i < 120; ++i) Frame();  // the town settles: pools filled, first sheaves grown
    }
    ~Town() {
        session.reset();
        std::filesystem::remove_all(dataDir);
    }
    void Frame() {
        qv::Engine& engine = session->GetEngine();
        view.PumpEvents(engine);
        engine.Frame(kStep);
        view.Render(engine);
        view.Present();
    }
};

void Run(benchmark::State& state, bool finish) {
    Town town;
    if (!town.ok) {
        state.SkipWithError("the town did not open");
        return;
    }
    const uint64_t before = qv::bench::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        town.Frame();
        if (finish) glFinish();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(qv::bench::Allocations() - before) / static_cast<double>(frames);
}

void BM_TownFrameDrawn(benchmark::State& state) {
    Run(state, false);
}
BENCHMARK(BM_TownFrameDrawn)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_TownFrameDrawnFinished(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(BM_TownFrameDrawnFinished)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
