// The town heard, headless (no device: what would be heard is counted): its music from the moment it
// opens, a blip for every sheaf picked up, a thud for every one handed to the market and a coin for
// every sale, ticks while paying at a price tag and the unlock when it is paid, a click for a button.
#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UIButton.h"
#include "tests/scenarios/Town.h"

namespace qv {
namespace {

using TownSounds = test::TownTest;

int Starts(const char* name) {
    return AudioService::Get().Starts(Assets::Load<SoundEffect>(std::string("assets/audio/") + name));
}

TEST_F(TownSounds, EveryMomentOfTheLoopIsHeardAndRepeatsKeepToTheirLimits) {
    {
        test::Scenario s({.dataDir = dataDir});
        ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
        EXPECT_EQ(AudioService::Get().CurrentMusic(), Assets::Load<MusicTrack>("assets/audio/TownMusic"));
        EXPECT_FALSE(AudioService::Get().DeviceOpen()) << "headless runs open no audio device";

        ASSERT_NO_FATAL_FAILURE(GatherAndSell(s));
        EXPECT_EQ(Money(s), 40);
        EXPECT_EQ(Starts("PickUp"), 8) << "one per sheaf, a quarter second apart";
        EXPECT_EQ(Starts("Drop"), 8);
        EXPECT_EQ(Starts("Coin"), 8);
        EXPECT_EQ(Starts("Pay"), 0);

        ASSERT_NO_FATAL_FAILURE(WalkTo(s, kFirstPriceTag));
        ASSERT_TRUE(s.RunUntil([&] { return s.Find("Second Wheat Field") != nullptr; }, 5.0));
        EXPECT_EQ(Starts("Unlock"), 1);
        // Thirty coins counted in at the tag's pace (two seconds), heard as ticks at most every 0.09 s.
        EXPECT_GE(Starts("Pay"), 10);
        EXPECT_LE(Starts("Pay"), 23);

        auto* account = s.Get<UIButton>("Entry Screen/Account Button");
        ASSERT_NE(account, nullptr);
        account->Click();
        EXPECT_EQ(Starts("Click"), 1);
        s.RunFor(0.5);
        auto* gift = s.Get<UIButton>("Entry Screen/Gift Button");
        ASSERT_NE(gift, nullptr) << "under the account button";
        gift->Click();
        EXPECT_EQ(Starts("Click"), 2);
    }
}

TEST_F(TownSounds, TheMusicFollowsTheScenesTheBattlesTrackPlayingOnFromItsStartScreen) {
    {
        test::Scenario s({.dataDir = dataDir});
        ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
        auto* town = Assets::Load<MusicTrack>("assets/audio/TownMusic");
        auto* battle = Assets::Load<MusicTrack>("assets/audio/BattleMusic");
        SceneManager& scenes = s.GetEngine().Scenes();
        for (const auto& [scene, track] : {std::pair<const char*, MusicTrack*>{"BattleStart", battle},
                                           {"Game", battle},
                                           {"Level1", town}}) {
            scenes.LoadScene(scene);
            s.RunFor(1.0);
            EXPECT_EQ(AudioService::Get().CurrentMusic(), track) << scene;
        }
    }
}

}  // namespace
}  // namespace qv
