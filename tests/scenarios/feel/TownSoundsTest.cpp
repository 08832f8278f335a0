// The town heard, headless (no device: what would be heard is counted): its music from the moment it
// opens, a blip for every sheaf picked up, a thud for every one handed to the market and a coin for
// every sale (climbing in pitch through a run of sales), ticks while paying at a price tag and the unlock
// when it is paid, a click for a button.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UIButton.h"
#include "gameplay/data/IntVariable.h"
#include "tests/scenarios/Town.h"

namespace qv {
namespace {

using TownSounds = test::TownTest;

SoundEffect* Coin() {
    return Assets::Load<SoundEffect>("assets/audio/Coin");
}

int Starts(const char* name) {
    return AudioService::Get().Starts(Assets::Load<SoundEffect>(std::string("assets/audio/") + name));
}

TEST_F(TownSounds, EveryMomentOfTheLoopIsHeardAndRepeatsKeepToTheirLimits) {
    {
        test::Scenario s({.dataDir = dataDir});
        ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
        EXPECT_EQ(AudioService::Get().CurrentMusic(), Assets::Load<MusicTrack>("assets/audio/TownMusic"));
        EXPECT_FALSE(AudioService::Get().DeviceOpen()) << "headless runs open no audio device";

        // Every sale rings one coin, each a step higher than the last while the sales keep coming.
        auto* money = Assets::Load<IntVariable>("assets/pickables/variables/Money");
        std::vector<float> pitches;
        const auto token = money->ValueChanged.Subscribe(
            [&](int32_t) { pitches.push_back(AudioService::Get().LastPitch(Coin())); });
        ASSERT_NO_FATAL_FAILURE(GatherAndSell(s));
        money->ValueChanged.Unsubscribe(token);
        EXPECT_EQ(Money(s), 40);
        ASSERT_EQ(pitches.size(), 8u) << "one coin per sale";
        EXPECT_EQ(pitches.front(), 1.f) << "a run starts at the written pitch";
        for (size_t i = 1; i < pitches.size(); ++i) EXPECT_GT(pitches[i], pitches[i - 1]) << "sale " << i;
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
