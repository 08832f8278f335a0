// Item recycling and item motion at the rates of a busy town: pool take/return cycles, and bursts of
// item jumps sustained for a simulated minute, with heap allocations counted once the pools are warm.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/AllocCounter.h"
#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/RegisterGameplayTypes.h"
#include "gameplay/helpers/TweenHelper.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/pools/PickablePool.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kSimulatedSeconds = 60;

qv::PickablePool* WheatPool() {
    qv::RegisterGameplayTypes();
    qv::Content::SetRoot(QV_CONTENT_ROOT);
    return qv::Assets::Load<qv::PickablePool>("assets/pools/WheatPool");
}

void BM_TakeAndReleaseCycle(benchmark::State& state) {
    qv::Engine engine;
    qv::PickablePool* pool = WheatPool();
    const int batch = static_cast<int>(state.range(0));
    pool->SetMaxSize(batch);
    std::vector<qv::Pickable*> held(static_cast<size_t>(batch));
    auto cycle = [&] {
        for (auto& p : held) p = pool->TakeFromPool();
        for (auto* p : held) p->ReleaseToPool();
    };
    cycle();  // warm: every object cloned once
    const uint64_t allocs = qv::bench::Allocations();
    for (auto _ : state) cycle();
    const double cycles = static_cast<double>(state.iterations()) * batch;
    state.counters["allocs_per_cycle"] = static_cast<double>(qv::bench::Allocations() - allocs) / cycles;
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_TakeAndReleaseCycle)->Arg(1)->Arg(64);

enum class Motion { JumpToDisappearIntoPool, JumpThenRelease };

// 1,000 (or 100) items a second leave a pile and jump into a building (0.5 s), then go back to their pool:
// at 1,000 about 700 are in flight at any moment. One benchmark iteration is one 60 fps frame, for a minute.
void BM_ItemJumpBurst(benchmark::State& state) {
    const Motion motion = static_cast<Motion>(state.range(0));
    const double jumpsPerSecond = static_cast<double>(state.range(1));
    qv::Engine engine;
    qv::PickablePool* pool = WheatPool();
    pool->SetMaxSize(4096);
    const qv::Vec3 from(0, 0, 0), to(6, 0, 3);
    double due = 0;
    auto frame = [&] {
        due += jumpsPerSecond * kFrame;
        for (; due >= 1; due -= 1) {
            qv::Pickable* item = pool->TakeFromPool();
            item->transform()->SetPosition(from);
            if (motion == Motion::JumpToDisappearIntoPool) {
                qv::TweenHelper::JumpToDisappearIntoPool(item, to, 1.5f, 1, 0.5f);
            } else {
                qv::TweenHelper::Jump(item->transform(), to, 1.5f, 1, 0.5f,
                                      [p = qv::Ref<qv::Pickable>(item)] {
                                          if (qv::Pickable* q = p.get()) q->ReleaseToPool();
                                      });
            }
        }
        engine.Frame(kFrame);
    };
    for (int i = 0; i < 3 * 60; ++i) frame();  // warm: pools and tween slots at their peak
    const uint64_t allocs = qv::bench::Allocations();
    const size_t slots = qv::TweenManager::Get().SlotCount();
    for (auto _ : state) frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(qv::bench::Allocations() - allocs) / frames;
    state.counters["tween_pool_growth"] = static_cast<double>(qv::TweenManager::Get().SlotCount() - slots);
    state.counters["items_idle"] = static_cast<double>(pool->IdleCount());
}
BENCHMARK(BM_ItemJumpBurst)
    ->Args({static_cast<int>(Motion::JumpToDisappearIntoPool), 100})
    ->Args({static_cast<int>(Motion::JumpToDisappearIntoPool), 1000})
    ->Args({static_cast<int>(Motion::JumpThenRelease), 1000})
    ->Iterations(kSimulatedSeconds * 60)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
