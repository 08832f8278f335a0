// The stockpiler: an input pile capped by the layout, one item turned per threshold on the first frame
// that starts with the threshold reached, newest input first, an output pile without limit, piles that
// take their points' full transforms, and items that always end in their pools, whatever happens to
// the building.
#include <array>
#include <vector>

#include "engine/core/MethodRegistry.h"
#include "tests/gameplay/processors/transformers/TransformerFixture.h"

namespace qv::test {
namespace {

// Drives a stockpiler frame by frame through the fixture and checks its piles, timer and pools
// after each step. Tests hand grain to a new stockpiler, run frames of a fixed step until loaf
// appears on the output pile, then read both piles or take products off. The fixture's grain,
// loaf, engine and two stockpile points are shared by the stockpilers a test builds, so looping
// tests destroy one before building the next. Timing expectations are frame numbers counted from 0
// at the start of each TurnFrames call.
const RowColumnHeight kTwoByTwo{2, 2, 1, 0.4f, 0.5f};

class StockpilerTest : public TransformerFixture {
  protected:
    // Runs frames and returns those in which an item was turned.
    std::vector<int> TurnFrames(PickableTransformerStockpiler* s, int frames, float dt = kStep) {
        // A turn is seen as growth of the output pile across one frame, so products taken between
        // calls do not disturb the result. Two turns in one frame fail the check below, however
        // long the frame is.
        std::vector<int> at;
        for (int f = 0; f < frames; ++f) {
            const int before = s->ModifiedPickables().Count();
            engine.Frame(dt);
            const int made = s->ModifiedPickables().Count() - before;
            EXPECT_LE(made, 1) << "frame " << f;
            if (made > 0) at.push_back(f);
        }
        return at;
    }
    // The count is what lies on the output pile now, not the turns made so far: a test that leaves
    // products there passes a running total (1, 2, 3), and one that has emptied the pile starts
    // again at 1. The limit of 500 frames makes a stockpiler that never turns fail its test and
    // not hang it.
    int RunUntilTurned(PickableTransformerStockpiler* s, int count) {
        int frames = 0;
        while (s->ModifiedPickables().Count() < count && frames < 500) {
            engine.Frame(kStep);
            ++frames;
        }
        return frames;
    }
    std::array<PickableDefinition*, IInventoryCollector::kMaxRequiredKinds> wanted{};
};

TEST_F(StockpilerTest, TheInputPileStopsAtTheLayoutsCapacityAndOpensAgainAfterOneTurn) {
    // Rows times columns times layers gives capacities of 4, 3 and 12, so the cap is checked for a
    // flat pile, a single column and a pile of several layers.
    const RowColumnHeight layouts[] = {kTwoByTwo, {1, 1, 3, 0.3f, 0.f}, {3, 2, 2, 0.4f, 0.5f}};
    for (const RowColumnHeight& layout : layouts) {
        const int capacity = layout.GetCapacity();
        SCOPED_TRACE(capacity);
        PickableTransformerStockpiler* s = Stockpiler(StockpilerOf(grain, loaf, layout));
        for (int i = 0; i < capacity; ++i) {
            ASSERT_EQ(s->GetRequiredPickableDefinition(wanted), 1) << i;
            EXPECT_EQ(wanted[0], grain);
            HandOver(*s, grain);
        }
        // No frame has run since the items were handed over, so items still jumping already count
        // towards the cap. If only landed items counted, a collecting zone could overfill the pile
        // during the jumps.
        EXPECT_TRUE(s->IsUnmodifiedItemCapacityFull());
        // The array still holds grain from the loop above; clearing it is what lets the next
        // checks prove that a full pile leaves it alone.
        wanted.fill(nullptr);
        EXPECT_EQ(s->GetRequiredPickableDefinition(wanted), 0);
        EXPECT_EQ(wanted[0], nullptr) << "a full pile writes nothing";

        RunUntilTurned(s, 1);
        EXPECT_EQ(s->UnmodifiedPickables().Count(), capacity - 1);
        EXPECT_FALSE(s->IsUnmodifiedItemCapacityFull());
        EXPECT_EQ(s->GetRequiredPickableDefinition(wanted), 1);
        // The pile has room here, so the 0 comes from the empty span alone: the number returned is
        // of kinds written, not of kinds wanted.
        EXPECT_EQ(s->GetRequiredPickableDefinition(std::span<PickableDefinition*>()), 0)
            << "no room to write";
        Object::Destroy(s->gameObject());
    }
}

TEST_F(StockpilerTest, AnItemIsTurnedOnTheFirstFrameThatStartsWithTheThresholdReached) {
    struct Case {
        const char* name;
        float secondsPerItem;
        int upgrades;
        float dt;
        std::vector<int> turns;
    };
    // A frame either adds its time or turns an item. With 0.5 s and steps of 0.125 s, frames 0 to
    // 3 gather 0.5 s and frame 4 turns; the timer restarts from 0, so the next turns are at 9 and
    // 14. With frames of 0.3 s the timer reads 0.6 s after frame 1 and frame 2 turns; the extra
    // 0.1 s is dropped, which keeps the gap at three frames.
    const Case cases[] = {
        {"half a second in eighths", 0.5f, 0, kStep, {4, 9, 14}},
        {"one upgrade halves a second", 1.f, 1, kStep, {4, 9, 14}},
        {"one upgrade, frames of 0.3 s", 1.f, 1, 0.3f, {2, 5, 8}},
        {"two upgrades: a third of a second in eighths", 1.f, 2, kStep, {3, 7, 11}},
        {"frames longer than the threshold: every other frame", 0.1f, 0, 0.3f, {1, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickableTransformerStockpiler* s = Stockpiler(StockpilerOf(grain, loaf, kTwoByTwo, c.secondsPerItem));
        for (int i = 0; i < c.upgrades; ++i) s->Upgrade();
        // Each upgrade adds one to the divisor, so two upgrades turn 1 s into a third of a second,
        // not a quarter.
        EXPECT_FLOAT_EQ(s->Threshold(), c.secondsPerItem / static_cast<float>(c.upgrades + 1));
        for (int i = 0; i < 3; ++i) HandOver(*s, grain);
        // Sixteen frames reach past the latest third turn, at frame 14, so every case ends with an
        // empty input pile.
        EXPECT_EQ(TurnFrames(s, 16, c.dt), c.turns);
        EXPECT_FLOAT_EQ(s->CurrentTimer(), 0.f) << "idle after the last one, its timer at 0";
        Object::Destroy(s->gameObject());
    }

    // 0.625 s gathered towards 1 s, then an upgrade: the next frame starts past the new half second.
    PickableTransformerStockpiler* s = Stockpiler(StockpilerOf(grain, loaf, kTwoByTwo, 1.f));
    HandOver(*s, grain);
    // Five steps of 0.125 s stay below the threshold of 1 s, so nothing may turn yet.
    EXPECT_EQ(TurnFrames(s, 5), std::vector<int>{});
    s->Upgrade();
    EXPECT_FLOAT_EQ(s->CurrentTimer(), 0.625f) << "an upgrade does not reset the timer";
    EXPECT_EQ(TurnFrames(s, 1), std::vector<int>{0});
    // Idle, the timer waits at 0: an item arriving later waits a full threshold.
    EXPECT_EQ(TurnFrames(s, 8), std::vector<int>{});
    // Eight idle frames have passed, a full second. Had the timer run on without input, this item
    // would turn at frame 0 and not at frame 4.
    HandOver(*s, grain);
    EXPECT_EQ(TurnFrames(s, 6), std::vector<int>{4});
}

TEST_F(StockpilerTest, TheNewestInputGoesFirstAndShrinksBackIntoItsPool) {
    PickableTransformerStockpiler* s = Stockpiler(StockpilerOf(grain, loaf, kTwoByTwo));
    Pickable* first = HandOver(*s, grain);
    Pickable* second = HandOver(*s, grain);
    Pickable* third = HandOver(*s, grain);
    // Read after the three items were taken out, so each consumed item that comes back raises it
    // by exactly one.
    const size_t idle = grain->Pool()->IdleCount();

    RunUntilTurned(s, 1);
    // The pile lets go of an item at the moment of the turn, while its object lives on until the
    // shrink ends. Pile count and pool count therefore change at different times and are checked
    // separately.
    ASSERT_EQ(s->UnmodifiedPickables().Count(), 2);
    EXPECT_EQ(s->UnmodifiedPickables().At(0), first);
    EXPECT_EQ(s->UnmodifiedPickables().At(1), second);
    EXPECT_TRUE(third->gameObject()->ActiveSelf()) << "it shrinks for a moment first";
    // Two frames are enough for the shrink but too few for another turn, so exactly one item has
    // come back when the pool is counted.
    Run(0.25f, kStep);
    EXPECT_FALSE(third->gameObject()->ActiveSelf());
    EXPECT_EQ(grain->Pool()->IdleCount(), idle + 1);

    RunUntilTurned(s, 2);
    ASSERT_EQ(s->UnmodifiedPickables().Count(), 1);
    EXPECT_EQ(s->UnmodifiedPickables().At(0), first);
    RunUntilTurned(s, 3);
    EXPECT_TRUE(s->UnmodifiedPickables().Empty());
    Run(0.25f, kStep);
    EXPECT_EQ(grain->Pool()->IdleCount(), idle + 3);
    EXPECT_EQ(s->ModifiedPickables().At(0)->Definition(), loaf);
}

TEST_F(StockpilerTest, TheOutputPileGrowsPastTheLayoutsCapacityNewestOutFirst) {
    PickableTransformerStockpiler* s = Stockpiler(StockpilerOf(grain, loaf, kTwoByTwo));
    // The input pile holds only four, so seven products need two loads: four are turned before
    // three more are handed over. Nothing is taken from the output in between, which brings it to
    // seven where the layout has four slots.
    for (int i = 0; i < 4; ++i) HandOver(*s, grain);
    RunUntilTurned(s, 4);
    for (int i = 0; i < 3; ++i) HandOver(*s, grain);
    RunUntilTurned(s, 7);
    // Products are on the pile's list while they still jump, so their positions match the slots
    // only after the jumps have had time to land.
    Run(0.5f, kStep);
    ASSERT_EQ(s->ModifiedPickables().Count(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        ExpectVecNear(s->ModifiedPickables().At(i)->transform()->Position(), Slot(outputPoint, i, kTwoByTwo),
                      1e-3f);
    }
    // With four slots to a layer, index 6 is the third item of the second layer, one layer height
    // of 0.4 above the point.
    EXPECT_FLOAT_EQ(Slot(outputPoint, 6, kTwoByTwo).y, 0.4f) << "a second layer, then on up";

    // Remembered before the first GetProduct, which takes the item off the pile.
    Pickable* newest = s->ModifiedPickables().At(6);
    EXPECT_EQ(s->GetProduct(), newest);
    for (int i = 0; i < 6; ++i) EXPECT_NE(s->GetProduct(), nullptr);
    EXPECT_EQ(s->GetProduct(), nullptr) << "an empty pile gives nothing";
    EXPECT_EQ(s->ModifiedPickables().Count(), 0);
}

TEST_F(StockpilerTest, BothPilesTakeTheirPointsFullTransform) {
    struct Case {
        const char* name;
        Vec3 inputEuler, inputScale, outputEuler, outputScale;
    };
    const Case cases[] = {
        {"plain", Vec3(0.f), Vec3(1.f), Vec3(0.f), Vec3(1.f)},
        {"scaled input point", Vec3(0.f), Vec3(2.f), Vec3(0.f), Vec3(1.f)},
        {"scaled and turned feeding zone", Vec3(0.f), Vec3(1.f), Vec3(0.f, 90.f, 0.f), Vec3(3.f, 1.f, 0.5f)},
        {"both turned, one squashed", Vec3(0.f, -30.f, 0.f), Vec3(0.5f, 2.f, 0.5f), Vec3(0.f, 45.f, 0.f),
         Vec3(1.f)},
    };
    // Each case sets all four values, as the two points belong to the fixture and would otherwise
    // carry the last case's rotation and scale into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inputPoint->SetEulerAngles(c.inputEuler);
        inputPoint->SetLocalScale(c.inputScale);
        outputPoint->SetEulerAngles(c.outputEuler);
        outputPoint->SetLocalScale(c.outputScale);
        PickableTransformerStockpiler* s = Stockpiler(StockpilerOf(grain, loaf, kTwoByTwo));
        for (int i = 0; i < 4; ++i) HandOver(*s, grain);
        RunUntilTurned(s, 2);
        // Half a second is four frames: long enough for the jumps to land, and one frame short of
        // the third turn, which would move an item from one pile to the other and break the counts
        // of two.
        Run(0.5f, kStep);
        ASSERT_EQ(s->UnmodifiedPickables().Count(), 2);
        for (int i = 0; i < 2; ++i) {
            ExpectVecNear(s->UnmodifiedPickables().At(i)->transform()->Position(),
                          Slot(inputPoint, i, kTwoByTwo), 1e-3f);
            ExpectVecNear(s->ModifiedPickables().At(i)->transform()->Position(),
                          Slot(outputPoint, i, kTwoByTwo), 1e-3f);
        }
        Object::Destroy(s->gameObject());
    }
}

TEST_F(StockpilerTest, AnItemThatLeftAPileByAnotherRouteIsNeverHandedOutOrTurnedAgain) {
    PickableTransformerStockpiler* s = Stockpiler(StockpilerOf(grain, loaf, kTwoByTwo));
    HandOver(*s, grain);
    HandOver(*s, grain);
    RunUntilTurned(s, 2);
    Pickable* older = s->ModifiedPickables().At(0);
    Pickable* newer = s->ModifiedPickables().At(1);

    // Back in its pool and taken again by someone else while it was still on the pile.
    newer->ReleaseToPool();
    // The same object is active again but belongs to someone else, so looking at the pointer or
    // the active state would not tell that it left the pile. The assertion after this makes sure
    // the pool really gave back that object.
    Pickable* someoneElses = loaf->Pool()->TakeFromPool();
    ASSERT_EQ(someoneElses, newer);
    EXPECT_EQ(s->ModifiedPickables().Count(), 1);
    EXPECT_EQ(s->GetProduct(), older);
    EXPECT_EQ(s->GetProduct(), nullptr);

    // An input item that went back to its pool is not turned: the one left is, once.
    Pickable* kept = HandOver(*s, grain);
    Pickable* lost = HandOver(*s, grain);
    lost->ReleaseToPool();
    EXPECT_EQ(s->UnmodifiedPickables().Count(), 1);
    // Twelve frames have room for two turns, at frames 4 and 9, so a single one shows that the
    // lost item was skipped and not merely delayed.
    EXPECT_EQ(TurnFrames(s, 12).size(), 1u);
    EXPECT_FALSE(kept->gameObject()->ActiveSelf());
    // And one destroyed outright is only forgotten.
    Pickable* destroyed = s->GetProduct();
    HandOver(*s, grain);
    RunUntilTurned(s, 1);
    // Destroyed at once and not at the end of a frame, so GetProduct meets an entry whose object
    // is already gone and must return null for it.
    Object::DestroyImmediate(s->ModifiedPickables().At(0)->gameObject());
    EXPECT_EQ(s->GetProduct(), nullptr);
    EXPECT_NE(destroyed, nullptr);
}

TEST_F(StockpilerTest, DestroyedWhileItemsJumpEveryItemEndsInItsPoolOnce) {
    LogCapture log;
    PickableTransformerStockpiler* s = Stockpiler(StockpilerOf(grain, loaf, kTwoByTwo));
    std::vector<Pickable*> items;
    for (int i = 0; i < 4; ++i) items.push_back(HandOver(*s, grain));
    RunUntilTurned(s, 1);
    // The list now holds the four grains handed in first, one of them shrinking, and one loaf. The
    // grain handed over next is not in it and is followed only through the pool's idle count.
    items.push_back(s->ModifiedPickables().At(0));  // mid-jump onto the output pile
    HandOver(*s, grain);                            // mid-jump onto the input pile
    const size_t grainIdle = grain->Pool()->IdleCount();
    const size_t loafIdle = loaf->Pool()->IdleCount();

    Object::Destroy(s->gameObject());
    Frames(1, kStep);
    // One frame after the destruction, three resting grains and the flying one are back, hence 4.
    // The consumed grain is still shrinking and makes it 5 further down, so its shrink must
    // outlive the building.
    EXPECT_EQ(grain->Pool()->IdleCount(), grainIdle + 4) << "the three left and the one flying in";
    EXPECT_EQ(loaf->Pool()->IdleCount(), loafIdle + 1);
    Run(1.f, kStep);  // the consumed item's shrink ends; no jump lands anywhere
    for (Pickable* p : items) EXPECT_FALSE(p->gameObject()->ActiveSelf());
    EXPECT_EQ(grain->Pool()->IdleCount(), grainIdle + 5);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "nothing returned twice";
}

TEST_F(StockpilerTest, DisabledItStopsTurningAndKeepsItsPiles) {
    PickableTransformerStockpiler* s = Stockpiler(StockpilerOf(grain, loaf, kTwoByTwo));
    for (int i = 0; i < 3; ++i) HandOver(*s, grain);
    RunUntilTurned(s, 1);
    s->SetEnabled(false);
    // Twenty frames are five times the threshold. The timer must stand still too: had it gathered
    // time while disabled, the turn after enabling would come at frame 0 and not at frame 4.
    EXPECT_EQ(TurnFrames(s, 20), std::vector<int>{});
    EXPECT_EQ(s->UnmodifiedPickables().Count(), 2);
    s->SetEnabled(true);
    EXPECT_EQ(TurnFrames(s, 5), std::vector<int>{4});
}

TEST_F(StockpilerTest, WithoutAFeedingZoneNothingIsTurnedAndItIsSaidOnce) {
    LogCapture log;
    PickableTransformerStockpiler* s = Stockpiler(StockpilerOf(grain, loaf, kTwoByTwo), false);
    HandOver(*s, grain);
    // The item is accepted and waits on the input pile. The missing point is met over twenty
    // frames, yet the log may hold one error only.
    EXPECT_EQ(TurnFrames(s, 20), std::vector<int>{});
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(
        log.Contains("PickableTransformerStockpiler has no output stockpile point (no feeding zone)."));
    // Setting the point later is enough to start work. The turn at frame 4 shows that no time was
    // gathered while there was nowhere to put a product.
    s->SetStockpilePoint(outputPoint);
    EXPECT_EQ(TurnFrames(s, 5), std::vector<int>{4});
}

TEST_F(StockpilerTest, AnUnusableDefinitionIsReportedAndTheBuildingStaysIdle) {
    // Capturing starts before the stockpiler is built, so that problems reported during its setup
    // are caught.
    LogCapture log;
    PickableTransformerStockpiler* s = Stockpiler(StockpilerOf(grain, nullptr, kTwoByTwo));
    EXPECT_TRUE(log.Contains("field '_ruleset'"));
    EXPECT_TRUE(log.Contains("field 'Output': names no PickableDefinition"));
    // The input kind is valid here, but a ruleset with one bad field is not used in part: the
    // building asks for nothing, not even grain.
    EXPECT_EQ(s->GetRequiredPickableDefinition(wanted), 0);
    EXPECT_EQ(s->ProductType(), nullptr);
    Pickable* handed = HandOver(*s, grain);
    EXPECT_FALSE(handed->gameObject()->ActiveSelf()) << "what it was given anyway goes back to its pool";
    Frames(5, kStep);
    EXPECT_EQ(s->GetProduct(), nullptr);
}

TEST_F(StockpilerTest, UpgradeIsABindableMethod) {
    // Looked up by the names content would use, so renaming the class or the method breaks this
    // test as it would break such bindings.
    const MethodInfo* method = MethodRegistry::Find("PickableTransformerStockpiler", "Upgrade");
    ASSERT_NE(method, nullptr);
    PickableTransformerStockpiler* s = Stockpiler(StockpilerOf(grain, loaf, kTwoByTwo, 1.f));
    method->invoke(s, MethodArg{});
    method->invoke(s, MethodArg{});
    // The multiplier counts upgrades from 0 and the threshold divides by one more than it: after
    // two calls, 1 s / (2 + 1).
    EXPECT_EQ(s->WorkSpeedMultiplier(), 2);
    EXPECT_FLOAT_EQ(s->Threshold(), 1.f / 3.f);
}

}  // namespace
}  // namespace qv::test
