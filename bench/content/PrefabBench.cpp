// Instantiating shipped prefabs the way waves, pools and generated levels do: 1,000 items (one kind, or
// the five kinds in turn) and 100 wheat fields per iteration, with the heap allocations per instance.
// The prefabs are loaded and one instance made before timing, so only instantiation is measured; the
// instances are destroyed outside the timed part.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "gameplay/RegisterGameplayTypes.h"

namespace {

const std::vector<const char*> kItems = {"prefabs/items/Wheat", "prefabs/items/Log", "prefabs/items/Stone",
                                         "prefabs/items/Gem", "prefabs/items/Money"};

void Instantiate(benchmark::State& state, const std::vector<const char*>& paths, int count) {
    qv::Engine engine;
    qv::RegisterGameplayTypes();
    qv::Content::SetRoot(QV_CONTENT_ROOT);
    std::vector<qv::Prefab*> prefabs;
    for (const char* path : paths) prefabs.push_back(qv::Assets::LoadPrefab(path));
    for (qv::Prefab* p : prefabs) qv::Object::DestroyImmediate(p->Instantiate());  // warm: assets loaded
    std::vector<qv::GameObject*> made(static_cast<size_t>(count));
    const qv::Quat upright(1.f, 0.f, 0.f, 0.f);
    uint64_t allocs = 0;
    for (auto _ : state) {
        const uint64_t before = qv::bench::Allocations();
        for (int i = 0; i < count; ++i) {
            const qv::Vec3 at(static_cast<float>(i % 40), 0.f, static_cast<float>(i / 40));
            made[static_cast<size_t>(i)] =
                prefabs[static_cast<size_t>(i) % prefabs.size()]->Instantiate(at, upright);
        }
        allocs += qv::bench::Allocations() - before;
        state.PauseTiming();
        for (qv::GameObject* go : made) qv::Object::DestroyImmediate(go);
        state.ResumeTiming();
    }
    const double instances = static_cast<double>(state.iterations()) * count;
    state.counters["allocs_per_instance"] = static_cast<double>(allocs) / instances;
    state.counters["instances_per_s"] = benchmark::Counter(instances, benchmark::Counter::kIsRate);
}

void BM_InstantiateWheat(benchmark::State& state) {
    Instantiate(state, {kItems[0]}, 1000);
}
BENCHMARK(BM_InstantiateWheat)->Unit(benchmark::kMicrosecond);

void BM_InstantiateEveryItemKind(benchmark::State& state) {
    Instantiate(state, kItems, 1000);
}
BENCHMARK(BM_InstantiateEveryItemKind)->Unit(benchmark::kMicrosecond);

// A building: five objects, a spawner, colliders, a zone whose field names the root through an interface.
void BM_InstantiateWheatField(benchmark::State& state) {
    Instantiate(state, {"prefabs/buildings/WheatField"}, 100);
}
BENCHMARK(BM_InstantiateWheatField)->Unit(benchmark::kMicrosecond);

}  // namespace
