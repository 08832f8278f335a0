// Sound's costs: synthesising the town's music and its effects (once, when they first play), and a
// frame in which every effect of the town is asked for at once (the voice limit deciding; no device),
// which must allocate nothing once warm.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocCounter.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/audio/SoundEffect.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"

namespace {

constexpr int kRate = 44100;
const char* const kEffects[] = {"PickUp", "Drop", "Coin", "Pay", "Unlock", "Click"};

// Each benchmark calls this after creating its Engine and before its first Load, so the audio
// types and the content root are in place when assets are looked up.
void UseContent() {
    qv::RegisterAudioTypes();
    qv::Content::SetRoot(QV_CONTENT_ROOT);
}

// Returns the effects in kEffects order. Callers run it ahead of their timed loops, which keeps
// asset loading out of the figures.
std::vector<qv::SoundEffect*> TownEffects() {
    std::vector<qv::SoundEffect*> effects;
    for (const char* name : kEffects)
        effects.push_back(qv::Assets::Load<qv::SoundEffect>(std::string("assets/audio/") + name));
    return effects;
}

void BM_SynthesiseTownMusic(benchmark::State& state) {
    qv::Engine engine;
    UseContent();
    auto* track = qv::Assets::Load<qv::MusicTrack>("assets/audio/TownMusic");
    // DoNotOptimize keeps the compiler from dropping a render whose result is otherwise unused.
    for (auto _ : state) benchmark::DoNotOptimize(qv::SoundSynth::RenderMusic(*track, kRate));
    state.counters["seconds_of_music"] = track->Length();
}
BENCHMARK(BM_SynthesiseTownMusic)->Unit(benchmark::kMillisecond);

void BM_SynthesiseTownEffects(benchmark::State& state) {
    qv::Engine engine;
    UseContent();
    const std::vector<qv::SoundEffect*> effects = TownEffects();
    // One iteration renders the whole set, so the reported time is for six effects together, not
    // for one.
    for (auto _ : state)
        for (qv::SoundEffect* e : effects) benchmark::DoNotOptimize(qv::SoundSynth::RenderEffect(*e, kRate));
}
BENCHMARK(BM_SynthesiseTownEffects)->Unit(benchmark::kMillisecond);

void BM_EveryEffectEveryFrame(benchmark::State& state) {
    qv::Engine engine;
    UseContent();
    const std::vector<qv::SoundEffect*> effects = TownEffects();
    auto frame = [&] {
        for (qv::SoundEffect* e : effects) qv::AudioService::Get().PlayEffect(e);
        engine.Frame(1.f / 60.f);
    };
    // Two seconds' worth of frames run before the counter is read, so allocations made on first
    // use stay out of the result.
    for (int i = 0; i < 120; ++i) frame();
    const uint64_t before = qv::bench::Allocations();
    for (auto _ : state) frame();
    // Growth of the count over timed frames: 30 allocations in 600 frames would show as 0.05, so
    // even a rare one is visible.
    state.counters["allocs_per_frame"] =
        static_cast<double>(qv::bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EveryEffectEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
