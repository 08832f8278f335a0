// Generated levels of the shipped wilds: building and removing a 50-tile level (tiles, groups and their
// props, portals) in an empty scene; the town's frame with and without a level standing; and the
// rebuild of the town's navigation mesh over a standing level, the hitch of stepping through the gate.
// Heap allocations are counted per level and, once warm, per frame: a steady frame of the town makes none.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "battle/RegisterBattleTypes.h"
#include "bench/AllocCounter.h"
#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/net/HttpClient.h"
#include "gameplay/RegisterGameplayTypes.h"
#include "gameplay/level_generation/LevelGenerationTrigger.h"
#include "gameplay/level_generation/LevelGenerator.h"
#include "publisher/RegisterPublisherTypes.h"
#include "publisher/client/PublisherSettings.h"
#include "tests/support/FakePublisher.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

void BM_LevelGenerateAndDestroy(benchmark::State& state) {
    qv::Log::SetConsoleLevel(qv::LogLevel::Error);
    qv::Engine engine;
    qv::RegisterGameplayTypes();
    qv::Content::SetRoot(QV_CONTENT_ROOT);
    qv::Random::InitState(3);
    auto* generator = qv::Assets::Load<qv::LevelGenerator>("assets/levels/LevelGenerator");
    const int groupTiles = static_cast<int>(state.range(0)) - 3;
    auto level = [&] {
        generator->Generate(0, groupTiles, groupTiles, qv::Vec3(0.f), qv::Vec3(5.f, 0.f, -4.f), nullptr);
        generator->DestroyLevel();
        engine.Frame(kFrame);
    };
    level();  // prefabs decoded, pools of the engine grown
    const uint64_t allocs = qv::bench::Allocations();
    for (auto _ : state) level();
    state.counters["allocs_per_level"] =
        static_cast<double>(qv::bench::Allocations() - allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelGenerateAndDestroy)->Arg(50)->Unit(benchmark::kMillisecond);

// The shipped town, booted straight into level 1, with (1) or without (0) the wilds' level standing, in
// a data folder of its own. Its entry screen logs in to a publisher stand-in on loopback while the town
// warms, as on a connected phone: offline, the screen would try again once a minute, and a signed HTTPS
// request is not a frame's work. Warm means steady: a minute and a half of play, every spawner's pile
// full and every pool at its peak.
struct Town {
    qv::test::FakePublisher publisher;  // outlives the engine, whose network thread talks to it
    std::string dataDir;
    std::unique_ptr<qv::Engine> engine = std::make_unique<qv::Engine>();
    qv::LevelGenerationTrigger* gate = nullptr;
    qv::NavMeshSurface* surface = nullptr;

    explicit Town(bool withLevel) {
        qv::Log::SetConsoleLevel(qv::LogLevel::Error);
        publisher.Start();
        dataDir = (std::filesystem::temp_directory_path() / ("qv-bench-levels-" + std::to_string(::getpid())))
                      .string();
        std::filesystem::remove_all(dataDir);
        qv::Application::SetPersistentDataPath(dataDir);
        Velmet::PublisherSettings::Values flags;
        flags.server_url = publisher.Origin();
        flags.ca_file = publisher.CaFile();
        Velmet::PublisherSettings::Load(dataDir, flags);
        qv::net::HttpClient::Get().SetCaFile(Velmet::PublisherSettings::CaFile());
        qv::RegisterGameplayTypes();
        qv::RegisterBattleTypes();
        qv::RegisterPublisherTypes();
        qv::Content::SetRoot(QV_CONTENT_ROOT);
        qv::Content::Setup();
        qv::Random::InitState(3);
        engine->Scenes().LoadScene(1);
        engine->Frame(kFrame);
        gate = qv::GameObject::Find("Wilds Entrance")->GetComponent<qv::LevelGenerationTrigger>();
        surface = qv::GameObject::Find("Navigation")->GetComponent<qv::NavMeshSurface>();
        if (withLevel) gate->SpawnLevel();
        // Requests are answered on the wall clock: frames go on, a little slower, until none is out.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int i = 0; i < 30 || (qv::net::HttpClient::Get().InFlight() > 0 &&
                                   std::chrono::steady_clock::now() < deadline);
             ++i) {
            engine->Frame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int i = 0; i < 90 * 60; ++i) engine->Frame(kFrame);
    }
    ~Town() {
        engine.reset();  // it may write its save on the way out
        Velmet::PublisherSettings::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
};

void BM_TownFrame(benchmark::State& state) {
    Town town(state.range(0) != 0);
    const uint64_t allocs = qv::bench::Allocations();
    for (auto _ : state) town.engine->Frame(kFrame);
    const uint64_t made = qv::bench::Allocations() - allocs;
    state.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    if (made != 0) state.SkipWithError("a steady frame of the town allocated");
}
BENCHMARK(BM_TownFrame)->ArgName("level")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TownMeshBuild(benchmark::State& state) {
    Town town(state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(town.surface->Build());
    state.counters["polygons"] = static_cast<double>(town.surface->PolygonCount());
}
BENCHMARK(BM_TownMeshBuild)->ArgName("level")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
