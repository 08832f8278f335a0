// Away earnings in the real town: two hired field hands earn while the game is closed, credited once on
// the next start with a panel saying so; a clock set back gives nothing, a clock set forward at most two
// hours, and a trip to the battle's start screen counts as time away.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/FileUtil.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/data/SaveData.h"
#include "gameplay/data/SaveFileWriter.h"
#include "gameplay/economy/AwayEarnings.h"
#include "tests/scenarios/Town.h"

namespace qv {
namespace {
namespace fs = std::filesystem;

constexpr const char* kFieldWorkersGuid = "9b2e6d41-3f7a-4c85-a0d9-5e1c8b7f2a64";
constexpr int kPerWorkerMinute = 80;

int64_t g_now = 0;
int64_t Clock() {
    return g_now;
}

class AwayEarningsScenario : public test::TownTest {
  protected:
    void SetUp() override {
        SaveData saved;
        saved.Saves.Set(kFieldWorkersGuid, SaveState(2));
        ASSERT_TRUE(
            file::WriteAtomic((fs::path(dataDir) / "gamedata.json").string(), SaveFileWriter::Write(saved)));
        AwayEarnings::SetClockForTests(&Clock);
        g_now = 100000;
    }
    void TearDown() override {
        AwayEarnings::SetClockForTests(nullptr);
        TownTest::TearDown();
    }
    static int MoneyNow() {
        return Assets::Load<IntVariable>("assets/pickables/variables/Money")->RuntimeValue();
    }
    static int64_t LastSeen() { return Assets::Load<IntVariable>("assets/economy/LastSeen")->RuntimeValue(); }
    static bool PanelShows(test::Scenario& s) { return s.Find("Away Earnings/Panel") != nullptr; }

    // A start at the clock's time: the money on arrival (before the workers sell anything) and the panel.
    struct Arrival {
        int money = 0;
        bool panel = false;
        std::string text;
    };
    Arrival Start(int64_t at, bool collect = true) {
        g_now = at;
        test::Scenario s({.dataDir = dataDir});
        Arrival a;
        [&] { ASSERT_NO_FATAL_FAILURE(WaitForTown(s)); }();
        a.money = MoneyNow();
        a.panel = PanelShows(s);
        if (a.panel) a.text = s.Get<UIText>("Away Earnings/Panel/Text")->Text();
        EXPECT_EQ(LastSeen(), std::max<int64_t>(at, seenBefore)) << "the moment seen only grows";
        if (a.panel && collect) {
            EXPECT_TRUE(s.Get<UIButton>("Away Earnings/Panel/Collect")->Click());
            EXPECT_FALSE(PanelShows(s));
        }
        seenBefore = LastSeen();
        s.Quit();
        return a;
    }

    int64_t seenBefore = 0;
};

TEST_F(AwayEarningsScenario, HiredWorkersEarnWhileAwayOnceUpToTheCapAndNotForAClockSetBack) {
    const int perMinute = 2 * kPerWorkerMinute;
    const Arrival first = Start(100000);
    EXPECT_EQ(first.money, 0) << "a first start has been nowhere";
    EXPECT_FALSE(first.panel);

    // An hour closed.
    const Arrival back = Start(100000 + 3600);
    EXPECT_EQ(back.money, 60 * perMinute);
    ASSERT_TRUE(back.panel);
    EXPECT_EQ(back.text, "While you were away (60 min), your workers earned 9600 coins");

    // Straight back in: credited once only; a few seconds away earn a little, without the panel.
    const Arrival again = Start(100000 + 3600);
    EXPECT_EQ(again.money, back.money);
    EXPECT_FALSE(again.panel);
    const Arrival soon = Start(100000 + 3615);
    EXPECT_EQ(soon.money, back.money + 40) << "15 s of 160 coins a minute";
    EXPECT_FALSE(soon.panel);

    // The clock set back a day: nothing, and the saved moment stays where it was.
    const Arrival setBack = Start(100000 - 86400);
    EXPECT_EQ(setBack.money, soon.money);
    EXPECT_FALSE(setBack.panel);
    // Back to the real time a minute later: only that minute counts.
    const Arrival minute = Start(100000 + 3675);
    EXPECT_EQ(minute.money, soon.money + perMinute);

    // Ten hours forward: two hours' worth.
    const Arrival forward = Start(100000 + 3675 + 36000);
    EXPECT_EQ(forward.money, minute.money + 120 * perMinute);
    EXPECT_EQ(forward.text, "While you were away (120 min), your workers earned 19200 coins");
}

TEST_F(AwayEarningsScenario, TimeInTheBattleCountsAsAway) {
    g_now = 200000;
    test::Scenario s({.dataDir = dataDir});
    ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
    const int before = MoneyNow();
    s.GetEngine().Scenes().LoadScene("BattleStart");
    s.RunFor(1.0);
    g_now += 600;  // ten minutes at the battle
    s.GetEngine().Scenes().LoadScene(kTownIndex);
    ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
    EXPECT_EQ(MoneyNow(), before + 10 * 2 * kPerWorkerMinute);
    EXPECT_TRUE(PanelShows(s));
}

}  // namespace
}  // namespace qv
