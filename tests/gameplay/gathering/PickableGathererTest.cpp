// The gatherer and its tool: which owned tool goes in the hand, the hit rate with the surplus carried
// over, moving and leaving, and the delayed collection of what the sources throw out.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/gameplay/gathering/GatheringFixture.h"

namespace qv::test {
namespace {

using PickableGathererTest = GatheringFixture;

// Each case gets a gatherer and a source of its own and asks for the tool by a direct call,
// without triggers, so the owned list and the kind of source decide the result. The numbers in the
// owned lists are the slots noted beside the tools.
TEST_F(PickableGathererTest, TheHighestTierOfTheOwnedToolsForTheSourceIsPutInTheHand) {
    GatherableDefinition& tree = Kind("tree", {{100, 1}});
    GatherableDefinition& rock = Kind("rock", {{100, 1}});
    Tool("axe", 1, {&tree});                             // 0
    Tool("big axe", 2, {&tree});                         // 1
    Tool("other axe", 1, {&tree});                       // 2
    Tool("pickaxe", 3, {&rock});                         // 3
    // Tier 9 would win on tier alone, so the case {4, 0} shows that a tool without a template is
    // passed over and does not block the tier 1 axe.
    Tool("unfinished axe", 9, {&tree}, 10, 1.f, false);  // 4: no template
    // This tool fits the tree and is alone in its list, yet none is chosen: a tier this low does
    // not count as a candidate.
    Tool("broken axe", -99999, {&tree});                 // 5
    EmptySlot();                                         // 6
    // Between equal tiers the order of the owned list decides: {0, 2} gives the axe and {2, 0} the
    // other axe, so the first one found stays unless a later one has a strictly higher tier.
    const struct {
        IntList owned;
        GatherableDefinition* source;
        const char* chosen;  // null: none
    } cases[] = {
        {{0, 1}, &tree, "big axe"},   {{1, 0}, &tree, "big axe"}, {{0, 2}, &tree, "axe"},
        {{2, 0}, &tree, "other axe"}, {{3}, &tree, nullptr},      {{0, 3}, &rock, "pickaxe"},
        {{4, 0}, &tree, "axe"},       {{5}, &tree, nullptr},      {{6, 0}, &tree, "axe"},
        {{}, &tree, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.owned) + " at " + c.source->Name());
        Own(c.owned);
        GathererRig r = Gatherer();
        GatherableSource* source = Source(*c.source);
        EXPECT_EQ(r.gatherer->TryInstantiateTool(source), c.chosen != nullptr);
        const GatheringTool* tool = r.gatherer->ActiveGatheringTool();
        ASSERT_EQ(tool != nullptr, c.chosen != nullptr);
        if (tool) {
            EXPECT_EQ(tool->GatheringToolDefinition()->Name(), c.chosen);
            EXPECT_EQ(tool->transform()->Parent(), r.hand);
            ExpectVecNear(tool->transform()->LocalPosition(), Vec3(0.f, 0.1f, 0.2f));
        }
        Object::Destroy(r.actor);
        Object::Destroy(source->gameObject());
        Frames(1);
    }
}

// The choice looks at the source that entered first, even though the pickaxe fits the second; it
// does not search on for a source that an owned tool can work.
TEST_F(PickableGathererTest, OnlyTheFirstSourceInReachDecidesTheTool) {
    GatherableDefinition& tree = Kind("tree", {{100, 1}});
    GatherableDefinition& rock = Kind("rock", {{100, 1}});
    Tool("pickaxe", 1, {&rock});
    Own({0});
    GathererRig r = Gatherer();
    GatherableSource* first = Source(tree);
    GatherableSource* second = Source(rock);
    r.gatherer->OnTriggerEnter(ColliderOf(first));
    r.gatherer->OnTriggerEnter(ColliderOf(second));
    Frames(5);
    EXPECT_EQ(r.gatherer->ActiveGatheringTool(), nullptr) << "the tree came first and no owned tool fits it";
    EXPECT_EQ(r.gatherer->PendingCount(), 2);
    // With the tree gone the rock is first in line, and the next frame both brings out the pickaxe
    // and empties the pending list.
    r.gatherer->OnTriggerExit(ColliderOf(first));
    Frames(1);
    ASSERT_NE(r.gatherer->ActiveGatheringTool(), nullptr);
    EXPECT_EQ(r.gatherer->PendingCount(), 0);
}

TEST_F(PickableGathererTest, HitsCarryTheSurplusOverFromFrameToFrame) {
    engine.GetClock().maximumDeltaTime = 1.f;  // frames of 0.75 s as they come
    GatherableDefinition& tree = Kind("tree", {{1000, 0}});
    GatheringToolDefinition& axe = Tool("axe", 1, {&tree}, 1, 1.f);
    GatherableSource* source = Source(tree);
    GameObject* holder = GameObject::Create("Hand");
    // No gatherer takes part: the tool is built and given its source by hand, so its own timer
    // alone sets the hits.
    GatheringTool* tool = axe.GatheringToolTemplate().Instantiate(holder->transform());
    tool->SetGatheringToolDefinition(&axe);
    tool->AddGatherable(source);
    std::vector<double> hits;
    for (int frame = 1; frame <= 8; ++frame) {
        const int before = source->CurrentHitPoint();
        engine.Frame(0.75f);
        for (int i = before; i < source->CurrentHitPoint(); ++i) hits.push_back(Time::Now());
    }
    // The timer reads 0.75, then 1.5 (hit, 0.5 left), 1.25 (hit, 0.25 left), 1.0 (hit, nothing
    // left), and the round repeats. Starting from zero after each hit would give 1.5, 3.0, 4.5 and
    // 6.0 instead. Multiples of 0.75 are exact in binary, which lets the doubles be compared for
    // equality.
    EXPECT_EQ(hits, (std::vector<double>{1.5, 2.25, 3.0, 4.5, 5.25, 6.0}));
}

TEST_F(PickableGathererTest, StandingStillTheToolSwingsAndHitsMovingStopsBothAtOnce) {
    GatherableDefinition& tree = Kind("tree", {{1000, 0}});
    Tool("axe", 1, {&tree}, 1, 0.25f);
    Own({0});
    GathererRig r = Gatherer();
    GatherableSource* source = Source(tree);
    r.gatherer->OnTriggerEnter(ColliderOf(source));
    Frames(1);
    GatheringTool* tool = r.gatherer->ActiveGatheringTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_FALSE(tool->Enabled()) << "the first frame the tool has nothing to hit yet";
    EXPECT_EQ(r.Work(), -1);
    Run(1.f);
    EXPECT_TRUE(tool->Enabled());
    EXPECT_EQ(r.Work(), 2) << "the swing of the tool's type";
    EXPECT_FLOAT_EQ(r.WorkSpeed(), 4.f) << "one swing per UseInterval";
    const int hitsStanding = source->CurrentHitPoint();
    EXPECT_GE(hitsStanding, 3);

    r.interactor->interactable = false;
    Frames(1);
    // Read after the frame that notices the move, so that the comparison a second later shows a
    // timer standing still at whatever value it had reached.
    const float timer = tool->Timer();
    EXPECT_EQ(source->CurrentHitPoint(), hitsStanding) << "no hit once moving";
    EXPECT_EQ(r.Work(), -1);
    Run(1.f);
    EXPECT_EQ(source->CurrentHitPoint(), hitsStanding);
    EXPECT_FLOAT_EQ(tool->Timer(), timer) << "the timer waits";

    r.interactor->interactable = true;
    // Half a second is two full intervals, so a hit falls within it wherever the timer had
    // stopped.
    Run(0.5f);
    EXPECT_EQ(r.gatherer->ActiveGatheringTool(), tool) << "the same tool instance";
    EXPECT_GT(source->CurrentHitPoint(), hitsStanding);
    EXPECT_EQ(r.Work(), 2);
}

TEST_F(PickableGathererTest, AllSourcesDepletedTheToolRestsInTheHand) {
    // Each pair is a stage: the hits it takes, then the items it throws. Two hits at 0.25 s end
    // the single stage here, within the 0.7 s run below.
    GatherableDefinition& tree = Kind("tree", {{2, 1}}, 1.f);
    Tool("axe", 1, {&tree}, 1, 0.25f);
    Own({0});
    GathererRig r = Gatherer();
    GatherableSource* source = Source(tree);
    r.gatherer->OnTriggerEnter(ColliderOf(source));
    Run(0.7f);
    ASSERT_TRUE(source->Depleted());
    Frames(1);
    // The tool is switched off but kept, since the source is still in reach.
    EXPECT_FALSE(r.gatherer->ActiveGatheringTool()->Enabled());
    EXPECT_EQ(r.Work(), -1);
    ASSERT_TRUE(RunUntilAvailable(source, 4.f));
    Frames(1);
    EXPECT_TRUE(r.gatherer->ActiveGatheringTool()->Enabled()) << "back to work when it has grown back";
}

TEST_F(PickableGathererTest, LeavingTheLastSourceDropsTheToolAndComingBackGivesAFreshOne) {
    GatherableDefinition& tree = Kind("tree", {{1000, 0}});
    GatherableDefinition& rock = Kind("rock", {{1000, 0}});
    Tool("axe", 1, {&tree}, 1, 0.4f);
    Own({0});
    GathererRig r = Gatherer();
    GatherableSource* a = Source(tree);
    GatherableSource* b = Source(rock);
    r.gatherer->OnTriggerEnter(ColliderOf(a));
    // The frame between the two entries lets the axe come out for the tree before the rock, which
    // no owned tool fits, arrives.
    Frames(1);
    r.gatherer->OnTriggerEnter(ColliderOf(b));
    Run(1.f);
    EXPECT_GT(b->CurrentHitPoint(), 0) << "a tool out for the tree also hits a rock that comes in reach";
    // A Ref turns false once its object is destroyed, which a plain pointer could not tell.
    const Ref<GatheringTool> first(r.gatherer->ActiveGatheringTool());

    r.gatherer->OnTriggerExit(ColliderOf(a));
    Frames(1);
    EXPECT_TRUE(first) << "still one source left";
    r.gatherer->OnTriggerExit(ColliderOf(b));
    // The last exit clears the hand at once, without a frame; that the object itself is gone is
    // checked one frame later.
    EXPECT_EQ(r.gatherer->ActiveGatheringTool(), nullptr);
    EXPECT_EQ(r.Work(), -1);
    Frames(1);
    EXPECT_FALSE(first) << "destroyed";

    r.gatherer->OnTriggerEnter(ColliderOf(a));
    Frames(1);
    GatheringTool* second = r.gatherer->ActiveGatheringTool();
    ASSERT_NE(second, nullptr);
    // Zero shows that no progress of the old tool's timer was taken along.
    EXPECT_FLOAT_EQ(second->Timer(), 0.f);
}

// Counted from when the tool starts, the throws come at 0.25 and 0.5 s and each begins a wait of
// 0.7 s. The first wait ends at 0.95 s and takes the four items lying there; the second ends at
// 1.2 s and finds nothing.
TEST_F(PickableGathererTest, ThrownItemsAreCarried0_7SecondsLaterEvenAfterLeavingAndWhenFull) {
    GatherableDefinition& tree = Kind("tree", {{1, 2}, {1, 2}, {100, 0}});
    Tool("axe", 1, {&tree}, 1, 0.25f);
    Own({0});
    GathererRig r = Gatherer();
    GatherableSource* source = Source(tree);
    r.gatherer->OnTriggerEnter(ColliderOf(source));
    // First hit at 0.25 s after the tool is out, the second at 0.5 s: one wait collects both.
    ASSERT_TRUE(RunUntil([&] { return source->InstantiatedPickables().size() == 2; }, 1.f));
    const double firstThrow = Time::Now();
    ASSERT_TRUE(RunUntil([&] { return source->InstantiatedPickables().size() == 4; }, 1.f));
    r.gatherer->OnTriggerExit(ColliderOf(source));
    ASSERT_TRUE(RunUntil([&] { return r.Carried() > 0; }, 2.f));
    // The wait can end only on a frame, so it may come out up to one frame late; the other half
    // frame absorbs rounding.
    EXPECT_NEAR(Time::Now() - firstThrow, PickableGatherer::kCollectDelay, 1.5 * kDt);
    EXPECT_EQ(r.Carried(), 4) << "the whole list at once, although the pile has room for one";
    EXPECT_TRUE(source->InstantiatedPickables().empty());
    Run(1.f);
    EXPECT_EQ(r.Carried(), 4) << "the second wait found the list empty";
}

TEST_F(PickableGathererTest, NothingIsLostOrDoubledWhenSourceOrCarrierGoesDuringTheWait) {
    GatherableDefinition& tree = Kind("tree", {{1, 3}, {100, 0}});
    Tool("axe", 1, {&tree}, 1, 0.1f);
    Own({0});
    {
        SCOPED_TRACE("the source is destroyed");
        GathererRig r = Gatherer(true);
        GatherableSource* source = Source(tree, Vec3(0.f, 0.f, 1.f));
        ASSERT_TRUE(RunUntil([&] { return !source->InstantiatedPickables().empty(); }, 1.f));
        const size_t idle = logPool->IdleCount();
        Object::Destroy(source->gameObject());
        // Longer than the 0.7 s wait, so the collection comes due when the source no longer
        // exists.
        Run(1.f);
        EXPECT_EQ(r.Carried(), 0);
        EXPECT_EQ(logPool->IdleCount(), idle) << "its items went with it, not into the pool";
        EXPECT_EQ(r.gatherer->ActiveGatheringTool(), nullptr)
            << "its exit, sent while it was destroyed, dropped the tool";
        Object::Destroy(r.actor);
        Frames(1);
    }
    {
        SCOPED_TRACE("the carrier is destroyed");
        GathererRig r = Gatherer(true);
        GatherableSource* source = Source(tree, Vec3(0.f, 0.f, 1.f));
        ASSERT_TRUE(RunUntil([&] { return !source->InstantiatedPickables().empty(); }, 1.f));
        Object::Destroy(r.actor);
        Run(1.f);
        // Asserted because an empty list would let the loop below pass without checking anything.
        ASSERT_EQ(source->InstantiatedPickables().size(), 3u) << "they stay on the ground";
        for (const Ref<Pickable>& item : source->InstantiatedPickables()) {
            ASSERT_TRUE(item);
            EXPECT_TRUE(item->gameObject()->ActiveSelf()) << "not in the pool";
            EXPECT_EQ(item->transform()->Parent(), nullptr) << "not carried";
        }
    }
}

TEST_F(PickableGathererTest, AToolWithoutTemplateIsLoggedAndNeverHeld) {
    GatherableDefinition& tree = Kind("tree", {{100, 1}});
    GatheringToolDefinition& broken = Tool("BrokenAxe", 5, {&tree}, 10, 1.f, false);
    LogCapture log;
    // Called by hand inside the capture, as the tool was made before the capture began.
    broken.OnEnable();
    EXPECT_TRUE(std::any_of(log.Entries().begin(), log.Entries().end(), [](const LogEntry& e) {
        return e.level == LogLevel::Error && e.context == "BrokenAxe";
    }));
    Own({0});
    GathererRig r = Gatherer();
    r.gatherer->OnTriggerEnter(ColliderOf(Source(tree)));
    Frames(3);
    EXPECT_EQ(r.gatherer->ActiveGatheringTool(), nullptr);
    EXPECT_EQ(r.Work(), -1);
}

}  // namespace
}  // namespace qv::test
