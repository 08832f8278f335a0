// Gathering in the real town, booted headless: the player earns the axe's price with wheat, taps Buy on
// the axe stand's sign, chops a tree until it falls and grows back, and sells the logs at the market.
// The next start on the same data folder finds the axe still owned: the stand says so, and the axe is
// what the player takes up at the tree.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "gameplay/actors/QuorviaMover.h"
#include "gameplay/data/UniqueIntListVariable.h"
#include "gameplay/data/database/GatheringToolDefinitionLookup.h"
#include "gameplay/gathering/GatherableSource.h"
#include "gameplay/gathering/GatheringTool.h"
#include "gameplay/gathering/GatheringToolDefinition.h"
#include "gameplay/gathering/PickableGatherer.h"
#include "gameplay/interactables/GatheringToolSeller.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "gameplay/pools/PickablePool.h"
#include "gameplay/tweenfeedbacks/ModelBurst.h"
#include "tests/scenarios/Town.h"

namespace qv {
namespace {

// Points of the town (x, z) and the ways between them.
constexpr Vec2 kAxeStand{-25.5f, -7.6f};
constexpr Vec2 kBesideTree1{-26.5f, 2.9f};  // Tree 1 stands at (-26.5, 4)
const std::initializer_list<Vec2> kMarketToAxeStand = {
    {-10.4f, -4.f}, {-22.f, -4.f}, {-22.f, -7.6f}, kAxeStand};
const std::initializer_list<Vec2> kAxeStandToTree1 = {
    {-27.75f, -7.6f}, {-27.75f, 0.f}, {-26.5f, 0.f}, kBesideTree1};
const std::initializer_list<Vec2> kTree1ToMarket = {
    {-26.5f, 0.f}, {-22.f, 0.f}, {-16.f, -3.f}, {-10.4f, -3.f}, test::TownTest::kMarketZone};

class GatheringScenario : public test::TownTest {
  protected:
    // Steers with the joystick through the points, re-aiming every frame, and stands at the last.
    static void WalkTo(test::Scenario& s, std::initializer_list<Vec2> route) {
        s.Press(kTouch);
        s.Step();
        for (const Vec2 target : route)
            ASSERT_TRUE(SteerTo(s, target, 15.0, 0.25f)) << "on the way to " << target.x << ", " << target.y
                                                         << " stuck at " << Where(s).x << ", " << Where(s).y;
        s.Release();
        s.Step(3);
        ASSERT_TRUE(s.Get<QuorviaMover>("Player")->IsInteractable());
    }

    static GatheringToolSeller& AxeStand(test::Scenario& s) {
        return *s.Get<GatheringToolSeller>("Axe Stand");
    }
    static UIText* StandLabel(test::Scenario& s) {
        Transform* label = s.Find("Axe Stand")->transform()->Find("Offer/Buy/Label");
        return label ? label->gameObject()->GetComponent<UIText>() : nullptr;
    }

    // A tap on the Buy button of the stand's sign, where the camera shows it.
    static void TapBuy(test::Scenario& s) {
        Transform* button = s.Find("Axe Stand")->transform()->Find("Offer/Buy");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->gameObject()->ActiveInHierarchy()) << "the sign is up";
        const auto corners = button->gameObject()->GetComponent<RectTransform>()->WorldCorners();
        const Vec3 centre = 0.5f * (corners[0] + corners[2]);
        const Vec3 screen = Camera::Main()->WorldToScreenPoint(centre);
        s.Press(Vec2(screen));
        s.Step(2);
        s.Release();
        s.Step(2);
    }

    static GatheringTool* ToolInHand(test::Scenario& s) {
        return s.Get<PickableGatherer>("Player/Gatherer")->ActiveGatheringTool();
    }
};

TEST_F(GatheringScenario, BuyTheAxeChopATreeSellTheLogsAndTheAxeStaysBought) {
    {
        test::Scenario s({.dataDir = dataDir});
        ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
        ASSERT_EQ(Money(s), 0);
        EXPECT_FALSE(AxeStand(s).IsOwned());

        // Wheat pays for the axe.
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, {kFieldZone}));
        ASSERT_TRUE(s.RunUntil([&] { return Carried(s, "Wheat") == 8; }, 20.0));
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, {kSquare, kMarketZone}));
        ASSERT_TRUE(s.RunUntil([&] { return Money(s) == 40; }, 10.0)) << "money " << Money(s);
        EXPECT_GT(s.Get<ModelBurst>("Market Stall")->Showing(), 0) << "each sale throws up coins";

        // The stand's sign pops up; Buy takes the price.
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, kMarketToAxeStand));
        s.RunFor(0.6);
        ASSERT_NO_FATAL_FAILURE(TapBuy(s));
        EXPECT_TRUE(AxeStand(s).IsOwned());
        EXPECT_EQ(Money(s), 10) << "the axe costs 30";
        EXPECT_EQ(StandLabel(s)->Text(), "Owned");
        ASSERT_NO_FATAL_FAILURE(TapBuy(s));
        EXPECT_EQ(Money(s), 10) << "a tool owned is not paid twice";

        // At the tree the axe goes in the hand and swings; the tree falls, throws its logs, and grows back.
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, kAxeStandToTree1));
        auto* tree = s.Get<GatherableSource>("Tree 1");
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(s.RunUntil([&] { return ToolInHand(s) != nullptr; }, 2.0));
        EXPECT_EQ(ToolInHand(s)->GatheringToolDefinition()->Name(), "Axe");
        EXPECT_EQ(ToolInHand(s)->transform()->Parent()->gameObject()->Name(), "Hand");
        // Each hit throws wood chips.
        auto* chips = s.Get<ModelBurst>("Tree 1");
        ASSERT_TRUE(s.RunUntil([&] { return chips->Showing() > 0; }, 4.0))
            << "damage " << tree->CurrentHitPoint();
        ASSERT_TRUE(s.RunUntil([&] { return tree->Depleted(); }, 10.0))
            << "damage " << tree->CurrentHitPoint();
        ASSERT_TRUE(s.RunUntil([&] { return !tree->VisualTransform()->gameObject()->ActiveSelf(); }, 2.0))
            << "it shrinks away";
        ASSERT_TRUE(s.RunUntil([&] { return Carried(s, "Log") == 4; }, 2.0)) << "logs " << Carried(s, "Log");
        ASSERT_TRUE(s.RunUntil([&] { return !tree->Depleted(); }, 8.0)) << "it grows back";
        EXPECT_TRUE(tree->VisualTransform()->gameObject()->ActiveSelf());
        EXPECT_EQ(tree->CurrentHitPoint(), 0);

        // The logs sell at the market, 4 coins each.
        const int logs = Carried(s, "Log");
        ASSERT_GE(logs, 4);
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, kTree1ToMarket));
        EXPECT_EQ(ToolInHand(s), nullptr) << "the axe is put away once the tree is out of reach";
        ASSERT_TRUE(s.RunUntil([&] { return Carried(s, "Log") == 0; }, 10.0));
        s.RunFor(0.6);
        EXPECT_EQ(Money(s), 10 + 4 * logs);
        s.Quit();
    }
    {
        test::Scenario s({.dataDir = dataDir});  // the next start
        ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
        EXPECT_TRUE(AxeStand(s).IsOwned());
        EXPECT_EQ(StandLabel(s)->Text(), "Owned") << "the stand shows it bought from its first frame";
        const auto& owned = Assets::Load<GatheringToolDefinitionLookup>("assets/gathering/OwnedToolsLookup")
                                ->AvailableObjects();
        ASSERT_EQ(owned.size(), 2u);
        EXPECT_EQ(owned[0]->Name(), "RustyPickaxe");
        EXPECT_EQ(owned[1]->Name(), "Axe");
        const int money = Money(s);
        ASSERT_NO_FATAL_FAILURE(WalkTo(
            s,
            {{-10.4f, -4.f}, {-22.f, -4.f}, {-27.75f, -4.f}, {-27.75f, 0.f}, {-26.5f, 0.f}, kBesideTree1}));
        ASSERT_TRUE(s.RunUntil([&] { return ToolInHand(s) != nullptr; }, 2.0));
        EXPECT_EQ(ToolInHand(s)->GatheringToolDefinition()->Name(), "Axe");
        EXPECT_EQ(Money(s), money);
    }
}

TEST_F(GatheringScenario, ASceneChangeWhileThrownLogsWaitLosesNothingAndBreaksNothing) {
    test::Scenario s({.dataDir = dataDir});
    ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
    Assets::Load<UniqueIntListVariable>("assets/data/OwnedTools")->AddElement(1);  // the axe
    ASSERT_NO_FATAL_FAILURE(WalkTo(
        s, {{-10.4f, -4.f}, {-22.f, -4.f}, {-27.75f, -4.f}, {-27.75f, 0.f}, {-26.5f, 0.f}, kBesideTree1}));
    auto* tree = s.Get<GatherableSource>("Tree 1");
    ASSERT_TRUE(s.RunUntil([&] { return !tree->InstantiatedPickables().empty(); }, 5.0));
    const Ref<Pickable> thrown(tree->InstantiatedPickables().front().get());
    LogCapture log;
    Engine::Instance().Scenes().LoadScene(kTownIndex);  // before the 0.7 s are over
    s.Step(2);
    EXPECT_FALSE(thrown) << "it went with its scene";
    ASSERT_NE(s.Find("Player"), nullptr);
    s.RunFor(1.5);
    EXPECT_EQ(Carried(s, "Log"), 0) << "nothing reached the new player";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // The pool starts over in the new scene.
    auto* logs = Assets::Load<PickableDefinition>("assets/pickables/Log");
    Pickable* fresh = logs->Pool()->TakeFromPool();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->gameObject()->ActiveSelf());
    fresh->ReleaseToPool();
}

}  // namespace
}  // namespace qv
