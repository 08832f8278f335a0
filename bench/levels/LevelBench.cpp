// Generated levels of the shipped wilds: building and removing a 50-tile level (tiles, groups and their
// props, portals) in an empty scene; the town's frame with and without a level standing; and the
// rebuild of the town's navigation mesh over a standing level, the hitch of stepping through the gate.
// Heap allocations are counted per level and, once warm, per frame.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "battle/RegisterBattleTypes.h"
#include "bench/AllocCounter.h"
#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshSurface.h"
#include "gameplay/RegisterGameplayTypes.h"
#include "gameplay/level_generation/LevelGenerationTrigger.h"
#include "gameplay/level_generation/LevelGenerator.h"
#include "publisher/RegisterPublisherTypes.h"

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

// The shipped town, booted straight into level 1, with (1) or without (0) the wilds' level standing.
struct Town {
    qv::Engine engine;
    qv::LevelGenerationTrigger* gate = nullptr;
    qv::NavMeshSurface* surface = nullptr;

    explicit Town(bool withLevel) {
        qv::Log::SetConsoleLevel(qv::LogLevel::Error);
        qv::RegisterGameplayTypes();
        qv::RegisterBattleTypes();
        qv::RegisterPublisherTypes();
        qv::Content::SetRoot(QV_CONTENT_ROOT);
        qv::Content::Setup();
        qv::Random::InitState(3);
        engine.Scenes().LoadScene(1);
        engine.Frame(kFrame);
        gate = qv::GameObject::Find("Wilds Entrance")->GetComponent<qv::LevelGenerationTrigger>();
        surface = qv::GameObject::Find("Navigation")->GetComponent<qv::NavMeshSurface>();
        if (withLevel) gate->SpawnLevel();
        for (int i = 0; i < 5 * 60; ++i) engine.Frame(kFrame);  // warm: routines, tweens, the new mesh
    }
};

void BM_TownFrame(benchmark::State& state) {
    Town town(state.range(0) != 0);
    const uint64_t allocs = qv::bench::Allocations();
    for (auto _ : state) town.engine.Frame(kFrame);
    state.counters["allocs_per_frame"] =
        static_cast<double>(qv::bench::Allocations() - allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TownFrame)->ArgName("level")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TownMeshBuild(benchmark::State& state) {
    Town town(state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(town.surface->Build());
    state.counters["polygons"] = static_cast<double>(town.surface->PolygonCount());
}
BENCHMARK(BM_TownMeshBuild)->ArgName("level")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
