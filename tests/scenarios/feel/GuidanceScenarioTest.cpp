// A new player's guidance in the real town, from boot on a fresh save: the marker is over the field, then
// (the first sheaf picked up) over the market stall; the first sale ends that step for good: after a
// restart the guidance goes on at the price tag, whose goal line names the price, and once the player has
// bought there it leads on to the next goal (the field hand's tag), at this start and the next.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/UIText.h"
#include "gameplay/guidance/Guidance.h"
#include "tests/scenarios/Town.h"

namespace qv {
namespace {

using GuidanceScenario = test::TownTest;

Guidance* GuidanceOf(test::Scenario& s) {
    return s.Get<Guidance>("Guidance");
}

constexpr Vec2 kWorkerTag{-4.5f, -8.f};

std::string HintText(test::Scenario& s) {
    const UIText* text = s.Get<UIText>("Guidance/Hint Canvas/Hint/Text");
    return text ? text->Text() : "";
}

bool MarkerShows(test::Scenario& s) {
    return s.Find("Guidance/Marker") != nullptr;
}

// The marker stands over this point of the town (x, z).
void ExpectMarkerOver(test::Scenario& s, Vec2 at) {
    ASSERT_TRUE(MarkerShows(s));
    const Vec3 p = s.Find("Guidance/Marker")->transform()->Position();
    EXPECT_NEAR(p.x, at.x, 0.01f);
    EXPECT_NEAR(p.z, at.y, 0.01f);
}

TEST_F(GuidanceScenario, TheFirstSaleEndsTheMarketStepForGoodAndAfterBuyingItLeadsOnAtEveryStart) {
    {
        test::Scenario s({.dataDir = dataDir});
        ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
        ASSERT_NE(GuidanceOf(s), nullptr);
        EXPECT_EQ(GuidanceOf(s)->CurrentStep(), 0);
        ASSERT_NO_FATAL_FAILURE(ExpectMarkerOver(s, kFieldZone));
        EXPECT_NE(s.Find("Guidance/Hint Canvas/Hint"), nullptr);

        ASSERT_NO_FATAL_FAILURE(WalkTo(s, kFieldZone));
        ASSERT_TRUE(s.RunUntil([&] { return Carried(s) > 0; }, 5.0));
        EXPECT_EQ(GuidanceOf(s)->CurrentStep(), 1);
        ASSERT_NO_FATAL_FAILURE(ExpectMarkerOver(s, kMarketZone));
        ASSERT_TRUE(s.RunUntil([&] { return Carried(s) == 8; }, 20.0));
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, kSquare));
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, kMarketZone));
        ASSERT_TRUE(s.RunUntil([&] { return Money(s) > 0; }, 5.0)) << "the first sale";
        EXPECT_EQ(GuidanceOf(s)->CurrentStep(), 2) << "the market step is over";
        ASSERT_NO_FATAL_FAILURE(ExpectMarkerOver(s, kFirstPriceTag));
        s.RunFor(3.0);
        s.Quit();
    }
    {
        test::Scenario s({.dataDir = dataDir});  // the next start
        ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
        EXPECT_EQ(GuidanceOf(s)->CurrentStep(), 2) << "the field and the market stay done";
        ASSERT_NO_FATAL_FAILURE(ExpectMarkerOver(s, kFirstPriceTag));
        EXPECT_EQ(HintText(s), "Buy a new field: 30 coins");
        ASSERT_EQ(Money(s), 40);
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, kFirstPriceTag));
        ASSERT_TRUE(s.RunUntil([&] { return GuidanceOf(s)->CurrentStep() == 3; }, 5.0)) << "paying";
        EXPECT_EQ(Money(s), 10);
        ASSERT_NO_FATAL_FAILURE(ExpectMarkerOver(s, kWorkerTag));
        EXPECT_EQ(HintText(s), "Hire a field hand: 120 coins");
        s.RunFor(3.0);
        s.Quit();
    }
    {
        test::Scenario s({.dataDir = dataDir});
        ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
        EXPECT_EQ(GuidanceOf(s)->CurrentStep(), 3) << "the bought field stays bought";
        ASSERT_NO_FATAL_FAILURE(ExpectMarkerOver(s, kWorkerTag));
        EXPECT_EQ(HintText(s), "Hire a field hand: 120 coins");
    }
}

}  // namespace
}  // namespace qv
