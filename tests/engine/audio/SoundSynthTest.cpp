// Synthesised sounds: as long as their layers say, loud enough and never clipping, silent at both ends,
// the same at every start; music loops without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundEffect.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"

namespace qv {
namespace {

constexpr int kRate = 44100;

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

TEST(SoundSynth, AnEffectIsAsLongAsItsLayersAndPeaksAtTheCommonLevel) {
    Engine engine;
    for (Waveform w :
         {Waveform::Sine, Waveform::Triangle, Waveform::Square, Waveform::Saw, Waveform::Noise}) {
        auto* effect = Assets::Create<SoundEffect>();
        ToneLayer a{.waveform = w, .frequency = 880, .frequencyEnd = 440, .duration = 0.15f};
        ToneLayer b{
            .waveform = Waveform::Sine, .frequency = 1320, .start = 0.1f, .duration = 0.2f, .volume = 0.5f};
        effect->SetLayers({a, b});
        const std::vector<float> s = SoundSynth::RenderEffect(*effect, kRate);
        EXPECT_NEAR(static_cast<double>(s.size()), 0.3 * kRate, 2) << static_cast<int>(w);
        EXPECT_NEAR(Peak(s), SoundSynth::kPeak, 1e-4) << static_cast<int>(w);
        EXPECT_EQ(s.front(), 0.f) << "no click at the start";
        EXPECT_LT(std::abs(s.back()), 1e-3f) << "nor at the end";
        EXPECT_EQ(s, SoundSynth::RenderEffect(*effect, kRate)) << "the same sound every time";
    }
}

TEST(SoundSynth, AGlideEndsAtItsEndFrequency) {
    ToneLayer l{
        .waveform = Waveform::Sine, .frequency = 200, .frequencyEnd = 800, .duration = 1.f, .curve = 0.1f};
    std::vector<float> out(kRate, 0.f);
    SoundSynth::AddLayer(l, kRate, out);
    // Count zero crossings in the first and the last tenth of a second.
    auto crossings = [&](size_t from) {
        int n = 0;
        for (size_t i = from + 1; i < from + kRate / 10; ++i) n += (out[i - 1] < 0) != (out[i] < 0);
        return n;
    };
    EXPECT_NEAR(crossings(0) / 2.0 * 10, 215, 25);
    EXPECT_NEAR(crossings(kRate - kRate / 10 - 1) / 2.0 * 10, 750, 60);
}

TEST(SoundSynth, MusicIsOnePassOfItsBarsAndLoopsWithoutASeam) {
    Engine engine;
    auto* track = Assets::Create<MusicTrack>();
    track->SetBpm(120);
    track->SetBars({MusicBar{{60, 64, 67}, {72, 0, 76, 0, 79, 0, 76, 0}, {}},
                    MusicBar{{57, 60, 64}, {69, 71, 72, 0, 0, 0, 0, 0}, {45, 0, 45, 0, 52, 0, 45, 0}}});
    const std::vector<float> s = SoundSynth::RenderMusic(*track, kRate);
    EXPECT_EQ(s.size(), static_cast<size_t>(4.0 * kRate)) << "two bars of four beats at 120 bpm";
    EXPECT_NEAR(Peak(s), SoundSynth::kPeak, 1e-4);
    // The step from the last sample to the first is no larger than steps elsewhere: no click at the loop.
    float largest = 0;
    for (size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largest);
    EXPECT_GT(std::abs(s.front()), 1e-3f) << "the last bar's tail rings on into the first";
}

}  // namespace
}  // namespace qv
