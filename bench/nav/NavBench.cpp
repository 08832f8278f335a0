// Navigation's frame cost: a crowd of agents with avoidance on crossing a town-sized mesh (80 x 60 with
// a grid of buildings) back and forth, one crowd update per frame with the transforms written back;
// and the time to build the shipped town's mesh. Heap allocations are counted once the crowd is warm.
// The yardstick (DirectCrowd) drives DetourCrowd itself on the same mesh with the same agents; its frames
// run between ours, timed apart, so vs_detour compares the two under the same load.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/nav/DirectCrowd.h"

#include "battle/RegisterBattleTypes.h"
#include "bench/AllocCounter.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "gameplay/RegisterGameplayTypes.h"
#include "publisher/RegisterPublisherTypes.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr float kHalfX = 40.f, kHalfZ = 30.f;

// Solid boxes of the town: the ground, and houses of 4 x 3 on a 10 x 10 grid with streets between them.
std::vector<qv::detail::SolidShape> TownBoxes() {
    std::vector<qv::detail::SolidShape> boxes;
    const auto box = [&](const qv::Vec3& center, const qv::Vec3& size) {
        boxes.push_back(qv::detail::SolidShape::Box(center, 0.5f * size, glm::mat3(1.f)));
    };
    box(qv::Vec3(0.f, -0.5f, 0.f), qv::Vec3(2.f * kHalfX, 1.f, 2.f * kHalfZ));
    for (float x = -30.f; x <= 30.f; x += 10.f)
        for (float z = -20.f; z <= 20.f; z += 10.f) box(qv::Vec3(x, 1.5f, z), qv::Vec3(4.f, 3.f, 3.f));
    return boxes;
}

void BuildTown() {
    qv::GameObject* town = qv::GameObject::Create("Town");
    town->AddComponent<qv::NavMeshSource>();
    for (const qv::detail::SolidShape& s : TownBoxes()) {
        qv::GameObject* go = qv::GameObject::Create("Box");
        go->transform()->SetParent(town->transform(), false);
        go->transform()->SetPosition(s.center);
        go->AddComponent<qv::BoxCollider>()->SetSize(2.f * s.half);
    }
    auto* surface = qv::GameObject::Create("Navigation")->AddComponent<qv::NavMeshSurface>();
    surface->SetAgentRadius(0.4f);
    surface->Build();
}

qv::Vec3 AcrossFrom(const qv::Vec3& p, float along) {
    return qv::Vec3(p.x > 0.f ? -kHalfX + 3.f : kHalfX - 3.f, 0.f, along);
}

qv::Vec3 AcrossFrom(const qv::Vec3& p) {
    return AcrossFrom(p, qv::Random::Range(-kHalfZ + 3.f, kHalfZ - 3.f));
}

qv::Vec3 AcrossFromDirect(const qv::Vec3& p, std::mt19937& random) {
    return AcrossFrom(p, std::uniform_real_distribution<float>(-kHalfZ + 3.f, kHalfZ - 3.f)(random));
}

int CrowdCapacity(int agents) {
    int p = 32;
    while (p < agents) p <<= 1;
    return p;
}

std::unique_ptr<qv::bench::DirectCrowd> MakeDirect(int agents, uint32_t seed) {
    qv::detail::NavBuildSettings settings;
    settings.agentRadius = 0.4f;
    auto crowd = std::make_unique<qv::bench::DirectCrowd>(
        settings, TownBoxes(), qv::bench::DirectCrowd::Agents{}, CrowdCapacity(agents), seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> x(-kHalfX + 2.f, kHalfX - 2.f), z(-kHalfZ + 2.f, kHalfZ - 2.f);
    for (int placed = 0; placed < agents;) {
        const qv::Vec3 start(x(random), 0.f, z(random));
        if (crowd->Add(start, AcrossFromDirect(start, random))) ++placed;
    }
    return crowd;
}

void BM_NavCrowd(benchmark::State& state) {
    qv::Log::SetConsoleLevel(qv::LogLevel::Error);
    qv::Engine engine;
    qv::Random::InitState(11);
    BuildTown();
    std::vector<qv::NavMeshAgent*> agents;
    for (int64_t i = 0; i < state.range(0); ++i) {
        const qv::Vec3 start(qv::Random::Range(-kHalfX + 2.f, kHalfX - 2.f), 0.f,
                             qv::Random::Range(-kHalfZ + 2.f, kHalfZ - 2.f));
        qv::GameObject* go = qv::GameObject::Create("Agent");
        go->transform()->SetPosition(start);
        auto* agent = go->AddComponent<qv::NavMeshAgent>();
        agent->SetRadius(0.4f);
        agent->SetSpeed(3.5f);
        agent->SetDestination(AcrossFrom(start));
        agents.push_back(agent);
    }
    qv::NavigationWorld& world = qv::NavigationWorld::Get();
    // Arrivals turn round for the other side, so the crossing never ends.
    auto frame = [&] {
        world.Update(kFrame);
        for (qv::NavMeshAgent* a : agents)
            if (glm::distance(a->transform()->Position(), a->Destination()) < 1.f)
                a->SetDestination(AcrossFrom(a->transform()->Position()));
    };
    auto direct = MakeDirect(static_cast<int>(state.range(0)), 11);
    for (int i = 0; i < 240; ++i) {
        frame();
        direct->Frame(kFrame, AcrossFromDirect);
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, theirs{};
    const uint64_t before = qv::bench::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        frame();
        ours += Clock::now() - start;
        ++frames;
        state.PauseTiming();
        const auto directStart = Clock::now();
        direct->Frame(kFrame, AcrossFromDirect);
        theirs += Clock::now() - directStart;
        benchmark::DoNotOptimize(direct->Checksum());
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(qv::bench::Allocations() - before) / static_cast<double>(frames);
    state.counters["vs_detour"] =
        std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(theirs).count();
}
BENCHMARK(BM_NavCrowd)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// The yardstick alone: DetourCrowd driven directly on the same mesh with the same agents.
void BM_DetourCrowdDirect(benchmark::State& state) {
    auto direct = MakeDirect(static_cast<int>(state.range(0)), 11);
    for (int i = 0; i < 240; ++i) direct->Frame(kFrame, AcrossFromDirect);
    for (auto _ : state) {
        direct->Frame(kFrame, AcrossFromDirect);
        benchmark::DoNotOptimize(direct->Checksum());
    }
}
BENCHMARK(BM_DetourCrowdDirect)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// The shipped town as it loads: the time of one build of its mesh.
void BM_NavBuildTownMesh(benchmark::State& state) {
    qv::Log::SetConsoleLevel(qv::LogLevel::Error);
    qv::Engine engine;
    qv::RegisterGameplayTypes();
    qv::RegisterBattleTypes();
    qv::RegisterPublisherTypes();
    qv::Content::SetRoot(QV_CONTENT_ROOT);
    qv::Content::Setup();
    engine.Scenes().LoadScene(1);
    auto* surface = qv::GameObject::Find("Navigation")->GetComponent<qv::NavMeshSurface>();
    for (auto _ : state) benchmark::DoNotOptimize(surface->Build());
    state.counters["polygons"] = surface->PolygonCount();
}
BENCHMARK(BM_NavBuildTownMesh)->Unit(benchmark::kMillisecond);

}  // namespace
