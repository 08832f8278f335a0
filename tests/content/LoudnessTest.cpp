// The shipped sounds' levels as a phone plays them with the volume sliders where a new player finds
// them: the music sits at about -20 dBFS RMS, and every effect of the town rings clearly above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundEffect.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "gameplay/menus/GameSettings.h"

namespace qv {
namespace {

constexpr int kLoudnessRate = 44100;

double ToDb(double level) {
    return 20.0 * std::log10(std::max(level, 1e-9));
}

double RmsDb(const std::vector<float>& s, size_t from, size_t count, float gain) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
    return ToDb(std::sqrt(sum / static_cast<double>(count)) * gain);
}

// The loudest 50 ms (or the whole of a shorter sound): what the ear takes for an effect's level.
double LoudestRms(const std::vector<float>& s, float gain) {
    const size_t window = std::min(s.size(), static_cast<size_t>(kLoudnessRate / 20));
    double most = -200;
    for (size_t from = 0; from + window <= s.size(); from += window / 4)
        most = std::max(most, RmsDb(s, from, window, gain));
    return most;
}

TEST(Loudness, MusicSitsAtAboutMinusTwentyDbfsAndEveryEffectAboveIt) {
    Engine engine;
    double loudestMusic = -200;
    for (const char* name : {"TownMusic", "BattleMusic"}) {
        auto* track = Assets::Load<MusicTrack>(std::string("assets/audio/") + name);
        ASSERT_NE(track, nullptr) << name;
        const std::vector<float> s = SoundSynth::RenderMusic(*track, kLoudnessRate);
        const double rms = RmsDb(s, 0, s.size(), track->Volume() * GameSettings::kDefaultMusicVolume);
        EXPECT_NEAR(rms, -20.0, 1.5) << name;
        loudestMusic = std::max(loudestMusic, rms);
    }
    for (const char* name : {"PickUp", "Drop", "Coin", "Pay", "Unlock", "Click", "Chop", "StoneHit",
                             "TreeFall", "RockBreak", "CrystalHit", "CrystalBreak"}) {
        auto* effect = Assets::Load<SoundEffect>(std::string("assets/audio/") + name);
        ASSERT_NE(effect, nullptr) << name;
        const double rms = LoudestRms(SoundSynth::RenderEffect(*effect, kLoudnessRate),
                                      effect->Volume() * GameSettings::kDefaultSoundVolume);
        EXPECT_GE(rms, loudestMusic + 3.0) << name << " stands above the music";
    }
}

}  // namespace
}  // namespace qv
