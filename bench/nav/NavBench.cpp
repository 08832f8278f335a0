// Navigation's frame cost: a crowd of agents with avoidance on crossing a town-sized mesh (80 x 60 with
// a grid of buildings) back and forth, one crowd update per frame with the transforms written back;
// and the time to build the shipped town's mesh. Heap allocations are counted once the crowd is warm.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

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

void BuildTown() {
    qv::GameObject* town = qv::GameObject::Create("Town");
    town->AddComponent<qv::NavMeshSource>();
    auto box = [&](const qv::Vec3& center, const qv::Vec3& size) {
        qv::GameObject* go = qv::GameObject::Create("Box");
        go->transform()->SetParent(town->transform(), false);
        go->transform()->SetPosition(center);
        go->AddComponent<qv::BoxCollider>()->SetSize(size);
    };
    box(qv::Vec3(0.f, -0.5f, 0.f), qv::Vec3(2.f * kHalfX, 1.f, 2.f * kHalfZ));
    // Houses of 4 x 3 on a 10 x 10 grid, leaving streets between them.
    for (float x = -30.f; x <= 30.f; x += 10.f)
        for (float z = -20.f; z <= 20.f; z += 10.f) box(qv::Vec3(x, 1.5f, z), qv::Vec3(4.f, 3.f, 3.f));
    auto* surface = qv::GameObject::Create("Navigation")->AddComponent<qv::NavMeshSurface>();
    surface->SetAgentRadius(0.4f);
    surface->Build();
}

qv::Vec3 AcrossFrom(const qv::Vec3& p) {
    return qv::Vec3(p.x > 0.f ? -kHalfX + 3.f : kHalfX - 3.f, 0.f,
                    qv::Random::Range(-kHalfZ + 3.f, kHalfZ - 3.f));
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
    for (int i = 0; i < 240; ++i) frame();
    const uint64_t before = qv::bench::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(qv::bench::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_NavCrowd)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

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
