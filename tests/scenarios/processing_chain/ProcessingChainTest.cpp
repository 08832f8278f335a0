// The production chain of the east quarter in the real town, booted headless from a save that holds
// some money: the player buys the mill and the bakery at their price tags, grinds a back of wheat into
// flour, bakes loaves from flour and wheat while the bakery's board counts down, sells the bread at the
// grocer and buys a faster mill. The next start finds both buildings open and the mill still faster,
// with their piles empty and the board showing a full batch again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/FileUtil.h"
#include "engine/ui/UIText.h"
#include "gameplay/actors/QuorviaMover.h"
#include "gameplay/data/SaveData.h"
#include "gameplay/data/SaveFileWriter.h"
#include "gameplay/economy/Unlocker.h"
#include "gameplay/monitors/ConditionMonitorEntity.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "gameplay/processors/transformers/PickableTransformerMultipleCondition.h"
#include "gameplay/processors/transformers/PickableTransformerStockpiler.h"
#include "gameplay/processors/transformers/SpinWhileWorking.h"
#include "gameplay/tweenfeedbacks/ModelBurst.h"
#include "tests/scenarios/Town.h"

namespace qv {
namespace {
namespace fs = std::filesystem;

constexpr char kMoneyGuid[] = "5f0c8e2b-7a14-4c39-9e06-b1d4f2a8c715";

// Points of the town (x, z): the wheat field, the road east, and the east quarter's tags and zones.
constexpr Vec2 kRoadWest{8.f, -4.4f};
constexpr Vec2 kRoadToMill{23.5f, -4.4f};
constexpr Vec2 kRoadToBakery{33.f, -4.4f};
constexpr Vec2 kMillTag{26.f, -6.f};
constexpr Vec2 kMillUpgradeTag{30.4f, -8.8f};
constexpr Vec2 kBakeryTag{34.5f, -1.9f};
constexpr Vec2 kMillIn{27.5f, -8.8f};
constexpr Vec2 kMillOut{24.5f, -8.8f};
constexpr Vec2 kBakeryIn{33.f, 1.9f};
constexpr Vec2 kBakeryOut{36.f, 1.9f};
constexpr Vec2 kGrocer{35.4f, -5.2f};

class ProcessingChain : public test::TownTest {
  protected:
    void SetUp() override {
        SaveData saved;
        saved.Saves.Set(kMoneyGuid, SaveState(4630));
        ASSERT_TRUE(
            file::WriteAtomic((fs::path(dataDir) / "gamedata.json").string(), SaveFileWriter::Write(saved)));
    }

    // Steers straight to each point in turn, and stands at the last one.
    static void WalkTo(test::Scenario& s, std::initializer_list<Vec2> route) {
        for (const Vec2 target : route) ASSERT_NO_FATAL_FAILURE(Walk(s, target, 20.0));
        ASSERT_TRUE(s.Get<QuorviaMover>("Player")->IsInteractable());
    }

    static std::vector<std::string> Board(test::Scenario& s) {
        std::vector<std::string> rows;
        for (const char* row :
             {"Bakery/Monitor/Flour Row", "Bakery/Monitor/Wheat Row", "Bakery/Monitor/Bread Row"})
            rows.push_back(s.Get<ConditionMonitorEntity>(row)->Text()->Text());
        return rows;
    }
    static void Buy(test::Scenario& s, Vec2 tag, const char* building, int moneyAfter) {
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, {tag}));
        ASSERT_TRUE(s.RunUntil([&] { return s.Find(building) != nullptr && Money(s) == moneyAfter; }, 5.0))
            << building << ": money " << Money(s);
    }
};

TEST_F(ProcessingChain, BuyGrindBakeAndSellThenTheNextStartFindsTheBuildingsOpen) {
    int32_t towardsNext = 0;
    {
        test::Scenario s({.dataDir = dataDir});
        ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
        ASSERT_EQ(Money(s), 4630);
        EXPECT_EQ(s.Find("Mill"), nullptr) << "not bought yet";
        EXPECT_EQ(s.Find("Bakery"), nullptr);
        EXPECT_EQ(s.Find("Upgrade Mill"), nullptr);
        ASSERT_NE(s.Find("Grocer"), nullptr);

        ASSERT_NO_FATAL_FAILURE(WalkTo(s, {Vec2(0.f, -4.4f), kRoadWest, kRoadToMill}));
        ASSERT_NO_FATAL_FAILURE(Buy(s, kMillTag, "Mill", 4030));
        EXPECT_EQ(s.Find("Unlock Mill"), nullptr) << "the price tag is gone";
        EXPECT_NE(s.Find("Upgrade Mill"), nullptr) << "and the mill's upgrade is on sale";
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, {kRoadToMill, kRoadToBakery}));
        ASSERT_NO_FATAL_FAILURE(Buy(s, kBakeryTag, "Bakery", 1030));
        EXPECT_EQ(Board(s), (std::vector<std::string>{"2", "1", "3"}));

        // A back of wheat into the mill, and all of it back as flour.
        auto* mill = s.Get<PickableTransformerStockpiler>("Mill");
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, {kRoadToBakery, kRoadWest, kFieldZone}));
        // The field's crop grows toward each sheaf and is cut back when it is made.
        Transform* crop = s.Find("Wheat Field/Crop")->transform();
        float shortest = 1.f, tallest = 0.f;
        ASSERT_TRUE(s.RunUntil(
            [&] {
                shortest = std::min(shortest, crop->LocalScale().y);
                tallest = std::max(tallest, crop->LocalScale().y);
                return Carried(s, "Wheat") == 8;
            },
            20.0))
            << Carried(s);
        EXPECT_LT(shortest, 0.45f);
        EXPECT_GT(tallest, 0.8f);
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, {kRoadWest, kRoadToMill, kMillIn}));
        ASSERT_TRUE(s.RunUntil([&] { return Carried(s) == 0; }, 10.0)) << "carrying " << Carried(s);
        EXPECT_GE(mill->UnmodifiedPickables().Count() + mill->ModifiedPickables().Count(), 7)
            << "piled on the hopper";
        auto* sails = s.Get<SpinWhileWorking>("Mill/Sails");
        EXPECT_TRUE(s.RunUntil([&] { return sails->CurrentSpeed() > 45.f; }, 3.0))
            << "the sails turn as it grinds";
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, {kMillOut}));
        ASSERT_TRUE(s.RunUntil([&] { return Carried(s, "Flour") == 8; }, 15.0)) << "carrying " << Carried(s);
        EXPECT_TRUE(mill->UnmodifiedPickables().Empty());
        EXPECT_TRUE(s.RunUntil([&] { return sails->CurrentSpeed() == 0.f; }, 3.0))
            << "and stop when it is done";

        // Flour goes in until the bakery needs wheat; wheat from the field completes two batches.
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, {kBakeryIn}));
        ASSERT_TRUE(s.RunUntil([&] { return Carried(s) == 6; }, 5.0));
        s.RunFor(1.0);
        EXPECT_EQ(Carried(s), 6) << "no flour is taken while it is not needed";
        EXPECT_EQ(Board(s), (std::vector<std::string>{"0", "1", "3"}));
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, {kRoadToBakery, kRoadWest, kFieldZone}));
        ASSERT_TRUE(s.RunUntil([&] { return Carried(s) == 8; }, 10.0));
        EXPECT_EQ(Carried(s, "Wheat"), 2);
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, {kRoadWest, kRoadToBakery, kBakeryIn}));
        auto* bakery = s.Get<PickableTransformerMultipleCondition>("Bakery");
        // Wheat, flour, flour, wheat, flour, flour: two sacks are left, waiting for the next sheaf.
        ASSERT_TRUE(s.RunUntil([&] { return Carried(s, "Wheat") == 0 && Carried(s, "Flour") == 2; }, 10.0))
            << "carrying " << Carried(s);
        s.RunFor(1.0);
        EXPECT_EQ(Carried(s), 2);
        EXPECT_EQ(bakery->SpawnedPickables().Count(), 6) << "two batches of three";
        EXPECT_EQ(Board(s), (std::vector<std::string>{"0", "1", "3"}));

        ASSERT_NO_FATAL_FAILURE(WalkTo(s, {kBakeryOut}));
        ASSERT_TRUE(s.RunUntil([&] { return Carried(s, "Bread") == 6; }, 10.0)) << "carrying " << Carried(s);
        EXPECT_TRUE(bakery->SpawnedPickables().Empty());
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, {kGrocer}));
        // Bread first, then the flour left over.
        ASSERT_TRUE(s.RunUntil([&] { return Money(s) == 1030 + 6 * 25 + 2 * 15; }, 10.0))
            << "money " << Money(s);
        EXPECT_EQ(Carried(s), 0);

        ASSERT_NO_FATAL_FAILURE(WalkTo(s, {kMillUpgradeTag}));
        ASSERT_TRUE(s.RunUntil([&] { return mill->WorkSpeedMultiplier() == 1; }, 5.0));
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, {kRoadToBakery}));
        // The tag starts over at once, and what was paid towards the next upgrade stays paid.
        towardsNext = s.Get<Unlocker>("Upgrade Mill")->CollectedResource();
        EXPECT_EQ(Money(s), 210 - towardsNext) << "one upgrade of 1000";
        EXPECT_EQ(s.Get<Unlocker>("Upgrade Mill")->RequiredResource(), 1600) << "the next one dearer";
        EXPECT_LT(towardsNext, 1600);
        s.RunFor(1.0);
        s.Quit();
    }
    {
        test::Scenario s({.dataDir = dataDir});  // the next start
        ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
        EXPECT_EQ(Money(s), 210 - towardsNext);
        auto* mill = s.Get<PickableTransformerStockpiler>("Mill");
        auto* bakery = s.Get<PickableTransformerMultipleCondition>("Bakery");
        ASSERT_NE(mill, nullptr) << "the mill is still open";
        ASSERT_NE(bakery, nullptr) << "and the bakery";
        EXPECT_EQ(s.Find("Unlock Mill"), nullptr);
        EXPECT_EQ(s.Find("Unlock Bakery"), nullptr);
        EXPECT_NE(s.Find("Upgrade Mill"), nullptr);
        EXPECT_EQ(mill->WorkSpeedMultiplier(), 1) << "the upgrade is not lost";
        EXPECT_TRUE(mill->ModifiedPickables().Empty()) << "piles are not saved";
        EXPECT_TRUE(bakery->SpawnedPickables().Empty());
        EXPECT_EQ(Board(s), (std::vector<std::string>{"2", "1", "3"}));
    }
}

}  // namespace
}  // namespace qv
