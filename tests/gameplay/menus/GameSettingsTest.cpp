// The settings read back from the preferences store, also from a hand-edited file with values that do
// not fit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gameplay/menus/GameSettings.h"
#include "tests/gameplay/menus/MenuFixture.h"

namespace qv::test {
namespace {

using GameSettingsTest = MenuFixture;

// The defaults are read first, while the store is still empty. Each later row overwrites the same
// key, so the rows do not depend on each other.
TEST_F(GameSettingsTest, DefaultsWithoutAStoreAndNearestFitsOfOddValues) {
    EXPECT_FLOAT_EQ(GameSettings::SoundVolume(), GameSettings::kDefaultSoundVolume);
    EXPECT_FLOAT_EQ(GameSettings::MusicVolume(), GameSettings::kDefaultMusicVolume);
    EXPECT_EQ(GameSettings::FrameRateCap(), 60);
    // Volumes are held between 0 and 1. NaN has a row of its own because it fails every
    // comparison, so plain clamping could let it through.
    const struct {
        float volume;
        float read;
    } volumes[] = {{0.25f, 0.25f}, {7.f, 1.f}, {-1.f, 0.f}, {std::numeric_limits<float>::quiet_NaN(), 0.8f}};
    for (const auto& v : volumes) {
        Preferences::SetFloat(GameSettings::kSoundVolumeKey, v.volume);
        EXPECT_FLOAT_EQ(GameSettings::SoundVolume(), v.read) << v.volume;
    }
    // The choices are 30, 60, 120 and -1 for no limit. 40 is nearer to 30, 45 lies midway and goes
    // up to 60, and zero or less means no limit.
    const struct {
        int cap, read;
    } caps[] = {{30, 30}, {45, 60}, {40, 30}, {50, 60}, {144, 120}, {0, -1}, {-1, -1}, {-7, -1}};
    for (const auto& c : caps) {
        Preferences::SetInt(GameSettings::kFrameRateCapKey, c.cap);
        EXPECT_EQ(GameSettings::FrameRateCap(), c.read) << c.cap;
    }
    // The choices form a ring: after 120 comes no limit, then 30 again. 45 first counts as 60, so
    // the next is 120.
    EXPECT_EQ(GameSettings::NextFrameRateCap(120), -1);
    EXPECT_EQ(GameSettings::NextFrameRateCap(-1), 30);
    EXPECT_EQ(GameSettings::NextFrameRateCap(45), 120) << "from the nearest fit (the higher of two)";
}

}  // namespace
}  // namespace qv::test
