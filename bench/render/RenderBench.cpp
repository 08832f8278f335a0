// Drawing the shipped town at 1280 x 720 on the software rasteriser (SDL's offscreen driver over Mesa's
// llvmpipe, as on a machine without a GPU): the whole frame, and the frame without each of its parts
// (shadows, the UI), so that what costs most shows. Time is wall clock per drawn frame up to the
// finished picture; cpu_ms counts every thread of the process (the rasteriser's too).
#include <epoxy/gl.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include <imgui.h>
#include <stb_image.h>

#include "battle/RegisterBattleTypes.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/render/GameView.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/Window.h"
#include "gameplay/RegisterGameplayTypes.h"
#include "publisher/RegisterPublisherTypes.h"

namespace {

// The town places the publisher's entry screen and the battle's castle gate.
void RegisterTownTypes() {
    qv::RegisterGameplayTypes();
    qv::RegisterBattleTypes();
    qv::RegisterPublisherTypes();
}

constexpr float kFrame = 1.f / 60.f;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Before any window: the offscreen driver, quiet logs, the game's content and a fixed seed.
void Prepare() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    qv::Log::SetConsoleLevel(qv::LogLevel::Error);
    qv::Content::SetRoot(QV_CONTENT_ROOT);
    RegisterTownTypes();
    qv::Content::Setup();
    qv::Random::InitState(3);
}

// The town booted straight into level 1, and the pieces of the game view that draw it.
struct TownView {
    qv::Engine engine;
    qv::render::Window window;
    std::unique_ptr<qv::render::SceneRenderer> scene;
    qv::render::ImGuiLayer imgui;
    std::unique_ptr<qv::render::TextureCache> textures;
    std::unique_ptr<qv::render::SceneCollector> collector;
    std::unique_ptr<qv::render::UiRenderer> ui;
    qv::render::RenderFrame frame;
    bool ok = false;

    TownView() {
        Prepare();
        qv::render::WindowSettings settings;
        settings.visible = false;
        if (!window.Open(settings, nullptr)) return;
        scene = std::make_unique<qv::render::SceneRenderer>();
        imgui.Init(window);
        textures = std::make_unique<qv::render::TextureCache>();
        textures->SetContentRoot(QV_CONTENT_ROOT);
        collector = std::make_unique<qv::render::SceneCollector>(*textures);
        ui = std::make_unique<qv::render::UiRenderer>(*textures);
        qv::Screen::SetSize(window.PixelWidth(), window.PixelHeight());
        engine.Scenes().LoadScene(1);
        for (int i = 0; i < 5 * 60; ++i) engine.Frame(kFrame);  // wheat piles up, the entry screen settles
        ok = qv::GameObject::Find("Player") != nullptr;
    }

    void Draw(bool shadows, bool drawUi, qv::render::Image* capture = nullptr) {
        collector->Collect(engine, frame);
        if (!shadows) frame.shadowStrength = 0;
        scene->Draw(frame, window.PixelWidth(), window.PixelHeight());
        imgui.BeginFrame();
        if (drawUi) {
            qv::render::UiRenderer::Target target;
            target.list = ImGui::GetBackgroundDrawList();
            target.font = imgui.Font();
            target.screenPixels = qv::Vec2(window.PixelWidth(), window.PixelHeight());
            ui->Draw(target);
        }
        imgui.EndFrame();
        glFinish();
        if (capture)
            *capture = qv::render::screenshot::ReadFramebuffer(window.PixelWidth(), window.PixelHeight());
        window.Swap();
    }
};

// The town's 3D picture at the fixed moment every run reaches (seeded, fixed steps; the UI is left out,
// as the entry screen's network state is not fixed) against the reference file: pixels that differ
// by more than 2 in a channel. QV_WRITE_TOWN_REFERENCE=1 writes the reference instead, for a change
// that is meant to change the picture.
double PictureDifference(TownView& town) {
    qv::render::Image picture;
    // The same frame drawn until every still mesh has settled into its batch.
    for (int i = 0; i < 30; ++i) town.Draw(true, false, &picture);
    const std::string path = QV_TOWN_REFERENCE;
    if (const char* write = std::getenv("QV_WRITE_TOWN_REFERENCE"); write && *write == '1') {
        std::string error;
        if (!qv::render::screenshot::WritePng(path, picture, &error))
            std::fprintf(stderr, "%s\n", error.c_str());
        return 0;
    }
    int w = 0, h = 0, n = 0;
    stbi_uc* reference = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!reference) return -1;
    double differing = 0;
    if (w == picture.width && h == picture.height) {
        for (size_t i = 0; i < picture.rgba.size(); i += 4) {
            int d = 0;
            for (size_t c = 0; c < 3; ++c)
                d = std::max(d, std::abs(int(picture.rgba[i + c]) - int(reference[i + c])));
            if (d > 2) ++differing;
        }
    } else {
        differing = static_cast<double>(picture.width) * picture.height;
    }
    stbi_image_free(reference);
    return differing;
}

void Run(benchmark::State& state, bool shadows, bool drawUi) {
    TownView town;
    if (!town.ok) {
        state.SkipWithError("no GL context, or the town did not load");
        return;
    }
    town.scene->SetSettings({.fastPaths = state.range(0) != 0});
    // -1: no reference file.
    if (shadows && drawUi) state.counters["picture_differs"] = PictureDifference(town);
    for (int i = 0; i < 10; ++i) town.Draw(shadows, drawUi);
    double cpu = 0;
    const int rebuilds = town.scene->Batcher().Rebuilds();
    for (auto _ : state) {
        town.engine.Frame(kFrame);
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuSeconds();
        town.Draw(shadows, drawUi);
        cpu += CpuSeconds() - cpuStart;
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = 1e3 * cpu / frames;
    state.counters["meshes"] = static_cast<double>(town.frame.items.size());
    state.counters["draw_calls"] = static_cast<double>(town.scene->DrawCalls());
    // Batches of still meshes rebuilt per frame (something settled, moved or went).
    state.counters["rebuilds"] = static_cast<double>(town.scene->Batcher().Rebuilds() - rebuilds) / frames;
}

// fast:0 draws the straightforward way (every face, scene order, one program that may sample), fast:1
// as the game does.
void BothWays(benchmark::internal::Benchmark* b) {
    b->ArgName("fast")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);
}

void BM_TownDraw(benchmark::State& state) {
    Run(state, true, true);
}
BENCHMARK(BM_TownDraw)->Apply(BothWays);

void BM_TownDrawNoShadows(benchmark::State& state) {
    Run(state, false, true);
}
BENCHMARK(BM_TownDrawNoShadows)->Apply(BothWays);

void BM_TownDrawNoUi(benchmark::State& state) {
    Run(state, true, false);
}
BENCHMARK(BM_TownDrawNoUi)->Apply(BothWays);

// The game's own view of the town, as the windowed game runs it (the simulation, the whole view with the
// tuning overlay closed and the frame-time readout off, the finished picture): what a player's frame costs.
void BM_TownGameViewFrame(benchmark::State& state) {
    qv::Engine engine;
    Prepare();
    qv::render::GameView view;
    qv::render::WindowSettings settings;
    settings.visible = false;
    if (!view.Open(settings, nullptr)) {
        state.SkipWithError("no GL context");
        return;
    }
    engine.Scenes().LoadScene(1);
    auto frame = [&] {
        view.PumpEvents(engine);
        engine.Frame(kFrame);
        view.Render(engine);
        glFinish();
        view.Present();
    };
    for (int i = 0; i < 5 * 60; ++i) frame();
    if (!qv::GameObject::Find("Player")) {
        state.SkipWithError("the town did not load");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        const double cpuStart = CpuSeconds();
        frame();
        cpu += CpuSeconds() - cpuStart;
    }
    state.counters["cpu_ms"] = 1e3 * cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TownGameViewFrame)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
