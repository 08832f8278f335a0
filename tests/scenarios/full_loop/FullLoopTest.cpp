// The whole loop in the real town, booted headless: the player gathers wheat at the field, sells it
// (paid on the spot at the market, paid when the coins reach the counter at the bank), walks into a
// price tag and the second field appears. Quitting and starting again on the same data folder (the next
// start) finds the money and the unlocked field where they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/WorldText.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/economy/Unlocker.h"
#include "gameplay/processors/spawners/PickableSpawner.h"
#include "tests/scenarios/Town.h"

namespace qv {
namespace {

constexpr Vec2 kUnlockSecondField = test::TownTest::kFirstPriceTag;

class FullLoop : public test::TownTest {
  protected:
    // Gathers a full back at the wheat field.
    static void Gather(test::Scenario& s, int sheaves) {
        WalkTo(s, kFieldZone);
        ASSERT_TRUE(s.RunUntil([&] { return Carried(s) == sheaves; }, 20.0)) << "carrying " << Carried(s);
        WalkTo(s, kSquare);
    }
};

TEST_F(FullLoop, GatherSellAndUnlockThenTheNextStartKeepsMoneyAndUnlock) {
    {
        test::Scenario s({.dataDir = dataDir});
        ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
        ASSERT_EQ(Money(s), 0);
        EXPECT_EQ(s.Find("Second Wheat Field"), nullptr) << "not bought yet";
        ASSERT_NE(s.Find("Unlock Second Wheat Field"), nullptr);
        for (const char* tag : {"Unlock Second Wheat Field", "Upgrade Wheat Field"}) {
            const WorldText* label = s.Get<WorldText>(std::string(tag) + "/Label");
            ASSERT_NE(label, nullptr) << tag << " says what it buys";
            EXPECT_FALSE(label->Text().empty());
        }

        ASSERT_NO_FATAL_FAILURE(Gather(s, 8));
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, kMarketZone));
        // Every gain rises as a number that reads upright along the view.
        const Transform* view = s.Find("Main Camera")->transform();
        int numbersSeen = 0;
        float leastUpright = 1.f;
        ASSERT_TRUE(s.RunUntil(
            [&] {
                if (GameObject* number = GameObject::Find("Floating Number")) {
                    ++numbersSeen;
                    leastUpright = std::min(leastUpright, glm::dot(number->transform()->Up(), view->Up()));
                }
                return Carried(s) == 0 && Money(s) == 40;
            },
            10.0))
            << "carrying " << Carried(s) << ", money " << Money(s);
        EXPECT_GT(numbersSeen, 0);
        EXPECT_GT(leastUpright, 0.99f);

        ASSERT_NO_FATAL_FAILURE(WalkTo(s, kUnlockSecondField));
        auto* price = s.Get<Unlocker>("Unlock Second Wheat Field");
        ASSERT_NE(price, nullptr);
        ASSERT_TRUE(s.RunUntil([&] { return s.Find("Second Wheat Field") != nullptr; }, 5.0))
            << "paid " << price->CollectedResource() << " of " << price->RequiredResource();
        EXPECT_EQ(Money(s), 10) << "the price was 30";
        EXPECT_EQ(s.Find("Unlock Second Wheat Field"), nullptr) << "the price tag is gone";
        EXPECT_NE(s.Find("Upgrade Second Wheat Field"), nullptr) << "and the next one is open";
        s.RunFor(1.0);
        s.Quit();
    }
    {
        test::Scenario s({.dataDir = dataDir});  // the next start
        ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
        EXPECT_EQ(Money(s), 10);
        EXPECT_NE(s.Find("Second Wheat Field"), nullptr) << "the unlock is still there";
        EXPECT_EQ(s.Find("Unlock Second Wheat Field"), nullptr);
        EXPECT_NE(s.Find("Upgrade Second Wheat Field"), nullptr);
        s.RunFor(2.0);
        EXPECT_GT(s.Get<PickableSpawner>("Second Wheat Field")->PileCount(), 0) << "and it works";
    }
}

TEST_F(FullLoop, AtTheBankTheMoneyArrivesWithTheCoins) {
    test::Scenario s({.dataDir = dataDir});
    ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
    ASSERT_NO_FATAL_FAILURE(Gather(s, 8));
    ASSERT_NO_FATAL_FAILURE(WalkTo(s, kBankZone));
    ASSERT_TRUE(s.RunUntil([&] { return Carried(s) < 8; }, 5.0));
    s.RunFor(0.45);  // the first sheaf has landed
    EXPECT_EQ(Money(s), 0) << "nothing credited before a coin reaches the counter";
    ASSERT_TRUE(s.RunUntil([&] { return Money(s) == 40; }, 8.0)) << "money " << Money(s);
    EXPECT_EQ(Carried(s), 0);
}

TEST_F(FullLoop, BoughtUpgradesAreAppliedAgainAtTheNextStart) {
    {
        test::Scenario s({.dataDir = dataDir});
        ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
        for (int trip = 0; trip < 5; ++trip) {
            ASSERT_NO_FATAL_FAILURE(Gather(s, 8));
            ASSERT_NO_FATAL_FAILURE(WalkTo(s, kMarketZone));
            ASSERT_TRUE(s.RunUntil([&] { return Carried(s) == 0; }, 10.0));
            s.RunFor(0.5);  // the last sheaf lands and is paid
        }
        ASSERT_EQ(Money(s), 200);
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, kSquare));
        auto* price = s.Get<Unlocker>("Upgrade Wheat Field");
        ASSERT_NE(price, nullptr);
        ASSERT_EQ(price->RequiredResource(), 200);
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, Vec2(5.f, -11.5f)));  // the field's upgrade
        ASSERT_TRUE(s.RunUntil(
            [&] { return s.Get<PickableSpawner>("Wheat Field")->WorkSpeedMultiplier() == 1; }, 5.0));
        EXPECT_EQ(Money(s), 0);
        EXPECT_EQ(price->RequiredResource(), 600) << "bought again, it asks three times as much";
        EXPECT_EQ(price->CollectedResource(), 0);
        s.Quit();
    }
    {
        test::Scenario s({.dataDir = dataDir});
        ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
        EXPECT_EQ(s.Get<PickableSpawner>("Wheat Field")->WorkSpeedMultiplier(), 1)
            << "the upgrade is not lost";
        ASSERT_NE(s.Get<Unlocker>("Upgrade Wheat Field"), nullptr) << "and can be bought again";
        EXPECT_EQ(s.Get<Unlocker>("Upgrade Wheat Field")->RequiredResource(), 600) << "at its grown price";
        EXPECT_EQ(Money(s), 0);
    }
}

}  // namespace
}  // namespace qv
