// Frame cost of the runtime itself: an empty scene and 10,000 objects whose components update.
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

// The update is a single addition, which keeps the component's own work small beside the engine's
// cost of calling it.
struct Spinner : qv::Component {
    float angle = 0;
    void OnUpdate() override { angle += 0.5f; }
};

struct Ticker : qv::Component {
    int ticks = 0;
    // Never finishes: each pass counts once and suspends at co_await, so the same coroutine is
    // resumed frame after frame rather than a new one being started.
    qv::Routine Tick() {
        for (;;) {
            ++ticks;
            co_await qv::NextFrame{};
        }
    }
    void OnStart() override { StartRoutine(Tick()); }
};

// Expects the caller to have filled the scene already. The warm-up frames run before the counter
// is read, so their allocations are excluded; the rest are divided by the timed frames, so 500
// allocations in 1,000 frames give 0.5.
void RunFrames(benchmark::State& state, qv::Engine& engine) {
    for (int i = 0; i < 10; ++i) engine.Frame(1.f / 60.f);  // warm up: starts, list growth
    const uint64_t before = qv::bench::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        engine.Frame(1.f / 60.f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(qv::bench::Allocations() - before) / static_cast<double>(frames);
}

void BM_EmptySceneFrame(benchmark::State& state) {
    qv::Engine engine;
    RunFrames(state, engine);
}
BENCHMARK(BM_EmptySceneFrame);

void BM_UpdatingObjectsFrame(benchmark::State& state) {
    qv::Engine engine;
    for (int i = 0; i < state.range(0); ++i) qv::GameObject::Create("o")->AddComponent<Spinner>();
    RunFrames(state, engine);
    state.counters["updates_per_frame"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_UpdatingObjectsFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RoutinesFrame(benchmark::State& state) {
    qv::Engine engine;
    for (int i = 0; i < state.range(0); ++i) qv::GameObject::Create("r")->AddComponent<Ticker>();
    RunFrames(state, engine);
}
BENCHMARK(BM_RoutinesFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Objects created and destroyed every frame, as pools do not: the cost of churn.
void BM_CreateDestroyFrame(benchmark::State& state) {
    qv::Engine engine;
    struct Churn : qv::Component {
        void OnUpdate() override {
            // A hundred objects come and go in each frame, so allocs_per_frame divided by 100
            // gives roughly the allocations of one create and destroy.
            for (int i = 0; i < 100; ++i) qv::Object::Destroy(qv::GameObject::Create("tmp"));
        }
    };
    qv::GameObject::Create("c")->AddComponent<Churn>();
    RunFrames(state, engine);
}
BENCHMARK(BM_CreateDestroyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
