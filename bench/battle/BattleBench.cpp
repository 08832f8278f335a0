// A battle's frame cost: N units, half soldiers and half raiders from the shipped templates, fighting on
// the shipped battle scene's mesh. One engine frame each: the units' state machines and target scans,
// the crowd, the physics step and the animators. Blows do no damage here, so the count stays N; the
// waves are switched off. Measured once the fight has settled: soldiers and raiders locked on each other,
// and the raiders near the keep aimed at it, which scan every frame. Heap allocations are counted then.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "battle/RegisterBattleTypes.h"
#include "battle/screens/GameStatusUI.h"
#include "battle/units/SoliderData.h"
#include "bench/AllocCounter.h"
#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "publisher/RegisterPublisherTypes.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

void Spawn(const char* prefab, int count, float zMin, float zMax) {
    const qv::PrefabRef<> unit(qv::Assets::LoadPrefab(prefab));
    for (int i = 0; i < count; ++i) {
        const qv::Vec3 at(qv::Random::Range(-18.f, 18.f), 0.f, qv::Random::Range(zMin, zMax));
        unit.Instantiate()->transform()->SetPosition(at);
    }
}

void BM_BattleUnits(benchmark::State& state) {
    qv::Log::SetConsoleLevel(qv::LogLevel::Error);
    qv::Application::SetHeadless(true);
    qv::Engine engine;
    qv::RegisterBattleTypes();
    qv::RegisterPublisherTypes();  // the battle scene holds the play-time guard
    qv::Random::InitState(5);
    qv::Content::SetRoot(QV_CONTENT_ROOT);
    qv::Content::Setup();
    engine.Scenes().LoadScene("Game");
    qv::GameStatusUI::Get()->tutrial_menu->SetActive(false);
    qv::GameObject::Find("Enemy Wave")->SetActive(false);
    for (const char* unit : {"Soldier", "Raider"})
        qv::Assets::Load<qv::SoliderData>(std::string("assets/battle/units/") + unit)->attack = 0;
    const int half = static_cast<int>(state.range(0) / 2);
    Spawn("prefabs/battle/Soldier", half, -8.f, 4.f);
    Spawn("prefabs/battle/Raider", half, 6.f, 20.f);
    engine.RunFrames(600, kFrame);  // ten seconds: they meet, and the fight settles
    const uint64_t before = qv::bench::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        engine.Frame(kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(qv::bench::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_BattleUnits)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
