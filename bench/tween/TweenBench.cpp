// Per-frame cost of the tween library, and the same float workload on tweeny as a reference.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include <tweeny/tweeny.h>

#include "bench/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;
constexpr int kFrameMs = 16;

// Long enough that nothing ends while measuring (tweeny's steps are 16-bit milliseconds).
uint16_t DurationMs(int i) {
    return static_cast<uint16_t>(30000 + (i * 7919) % 35000);
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

std::vector<tweeny::tween<float>> MakeTweeny(int n, std::vector<float>& sink) {
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float* out = &sink[static_cast<size_t>(i)];
        tweens.push_back(tweeny::from(0.f).to(1.f).during(DurationMs(i)).via(tweeny::easing::quadraticOut));
        tweens.back().onStep([out](float v) {
            *out = v;
            return false;
        });
    }
    return tweens;
}

void BM_TweenyFloatTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<float> sink(static_cast<size_t>(n));
    auto tweens = MakeTweeny(n, sink);
    for (auto _ : state) {
        for (auto& t : tweens) t.step(kFrameMs);
        benchmark::DoNotOptimize(sink.data());
    }
}

// Runs frames of a real engine and reports allocations and time per frame. When a reference frame is
// given, it runs after each of ours, timed on its own, so both see the same machine load.
template <class Body, class Reference>
void RunFrames(benchmark::State& state, qv::Engine& engine, Body&& afterFrame, Reference&& referenceFrame) {
    for (int i = 0; i < 240; ++i) engine.Frame(kFrame);  // warm: pools and lists at their peak
    const uint64_t allocs = qv::bench::Allocations();
    const size_t slots = qv::TweenManager::Get().SlotCount();
    Clock::duration spent{}, reference{};
    for (auto _ : state) {
        const auto start = Clock::now();
        engine.Frame(kFrame);
        const auto mid = Clock::now();
        spent += mid - start;
        afterFrame();
        state.PauseTiming();
        const auto refStart = Clock::now();
        const bool hasReference = referenceFrame();
        if (hasReference) reference += Clock::now() - refStart;
        state.ResumeTiming();
    }
    const uint64_t made = qv::bench::Allocations() - allocs;
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(made) / frames;
    state.counters["us_per_frame"] = Seconds(spent) / frames * 1e6;
    state.counters["pool_growth"] = static_cast<double>(qv::TweenManager::Get().SlotCount() - slots);
    state.counters["pool_slots"] = static_cast<double>(qv::TweenManager::Get().SlotCount());
    if (reference.count() > 0) state.counters["vs_tweeny"] = Seconds(spent) / Seconds(reference);
}

template <class Body>
void RunFrames(benchmark::State& state, qv::Engine& engine, Body&& afterFrame) {
    RunFrames(state, engine, afterFrame, [] { return false; });
}

// Our float tweens (callbacks, recycling and per-target bookkeeping included) against the same
// workload on tweeny, frame by frame.
void BM_FloatTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<float> referenceSink(static_cast<size_t>(n));
    auto reference = MakeTweeny(n, referenceSink);
    qv::Engine engine;
    std::vector<float> sink(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float* out = &sink[static_cast<size_t>(i)];
        qv::Tween::To(0.f, 1.f, DurationMs(i) / 1000.f, [out](float v) { *out = v; })
            .SetEase(qv::Ease::OutQuad)
            .SetLoops(qv::kInfiniteLoops, qv::LoopType::Yoyo);
    }
    for (auto& t : reference) t.step(kFrameMs);
    RunFrames(
        state, engine, [&] { benchmark::DoNotOptimize(sink.data()); },
        [&] {
            for (auto& t : reference) t.step(kFrameMs);
            benchmark::DoNotOptimize(referenceSink.data());
            return true;
        });
}

void BM_TransformMoves(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    qv::Engine engine;
    qv::Random::InitState(7);
    for (int i = 0; i < n; ++i) {
        qv::Transform* t = qv::GameObject::Create("mover")->transform();
        t->SetPosition(qv::Random::InsideUnitSphere() * 50.f);
        qv::Tween::Move(t, qv::Random::InsideUnitSphere() * 50.f, DurationMs(i) / 1000.f)
            .SetLoops(qv::kInfiniteLoops, qv::LoopType::Yoyo);
    }
    RunFrames(state, engine, [] {});
}

// Short recyclable tweens that start a replacement when they end: the pool must absorb the churn.
// Random durations keep the ends spread out, as in play (equal durations would end in lockstep).
void SpawnShort(int i, std::vector<float>* sink) {
    float* out = &(*sink)[static_cast<size_t>(i)];
    qv::Tween::To(0.f, 1.f, qv::Random::Range(0.1f, 0.55f), [out](float v) { *out = v; })
        .SetRecyclable(true)
        .OnComplete([i, sink] { SpawnShort(i, sink); });
}

void BM_RecycledFloatTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    qv::Engine engine;
    qv::Random::InitState(11);
    std::vector<float> sink(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) SpawnShort(i, &sink);
    RunFrames(state, engine, [&] { benchmark::DoNotOptimize(sink.data()); });
}

// The game's item motion: a jump then a shrink in a sequence, recreated when it ends.
void SpawnItemSequence(qv::Transform* t, int i) {
    const float s = static_cast<float>(i % 7);
    t->SetLocalScale(qv::Vec3(1.f));
    qv::Sequence seq = qv::Tween::CreateSequence();
    seq.Append(qv::Tween::Jump(t, qv::Vec3(s, 0, -s), 1.f, 1, 0.3f).SetEase(qv::Ease::Linear))
        .Join(qv::Tween::LocalRotate(t, qv::Vec3(0, 180, 0), 0.3f))
        .Append(qv::Tween::Scale(t, qv::Vec3(qv::math::kEpsilon), 0.2f))
        .AppendCallback([t, i] { SpawnItemSequence(t, i + 1); });
    seq.SetRecyclable(true);
}

void BM_RecycledItemSequences(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    qv::Engine engine;
    for (int i = 0; i < n; ++i) SpawnItemSequence(qv::GameObject::Create("item")->transform(), i);
    RunFrames(state, engine, [] {});
}

// Per-target kills among many live tweens, as pools do when items come back: every frame a hundred of
// the movers are stopped and sent off again. The cost follows the tweens stopped, not the tweens alive.
void SendOff(qv::Transform* t, int i) {
    qv::Tween::Move(t, qv::Random::InsideUnitSphere() * 50.f, DurationMs(i) / 1000.f)
        .SetLoops(qv::kInfiniteLoops, qv::LoopType::Yoyo);
}

void BM_PerTargetKills(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    qv::Engine engine;
    qv::Random::InitState(13);
    std::vector<qv::Transform*> movers;
    for (int i = 0; i < n; ++i) {
        movers.push_back(qv::GameObject::Create("mover")->transform());
        SendOff(movers.back(), i);
    }
    size_t next = 0;
    RunFrames(state, engine, [&] {
        for (int k = 0; k < 100; ++k, next = (next + 1) % movers.size()) {
            benchmark::DoNotOptimize(qv::Tween::KillAll(movers[next]));
            SendOff(movers[next], static_cast<int>(next));
        }
    });
}

}  // namespace

BENCHMARK(BM_FloatTweens)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenyFloatTweens)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransformMoves)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecycledFloatTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecycledItemSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PerTargetKills)->Arg(10000)->Unit(benchmark::kMicrosecond);
