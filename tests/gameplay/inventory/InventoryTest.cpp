// The two parts of an inventory: capacity, the order in which items come out, the sliding pile, the
// vanishing store and the single random draw.
#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "gameplay/helpers/QuorviaHelper.h"
#include "tests/gameplay/inventory/InventoryFixture.h"

namespace qv::test {
namespace {

// A single column of three slots at heights 0, 0.5 and 1. An item's height is therefore its index
// times 0.5, which keeps expected positions easy to work out.
const RowColumnHeight kTower{1, 1, 3, 0.5f, 0.f};
// Two layers of 2 x 2, eight slots in all.
const RowColumnHeight kSquare{2, 2, 2, 0.5f, 0.4f};

class InventoryPartTest : public InventoryFixture {};

// Room is judged per part: a pile of 1 x 1 x 3 with three wheat refuses visible kinds, while its
// store of five still accepts invisible ones. The cases sit just below the limit and exactly on
// it.
TEST_F(InventoryPartTest, EachPartIsFullAtItsOwnCapacity) {
    struct Case {
        const char* name;
        RowColumnHeight layout;
        int capacity;
        int wheats, gems;
        bool visibleRoom, invisibleRoom;
    };
    // A store with capacity zero counts as full while it is still empty.
    const Case cases[] = {
        {"1x1x3 pile after two", kTower, 5, 2, 0, true, true},
        {"1x1x3 pile after three", kTower, 5, 3, 0, false, true},
        {"2x2x2 pile after eight", kSquare, 5, 8, 0, false, true},
        {"store of two after two", kTower, 2, 0, 2, true, false},
        {"store of two after one", kTower, 2, 1, 1, true, true},
        {"both full", kTower, 1, 3, 1, false, false},
        {"store of zero", kTower, 0, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestActor a = MakeActor(c.layout, c.capacity);
        for (int i = 0; i < c.wheats; ++i) a.inventory->AddPickable(Item(wheat));
        for (int i = 0; i < c.gems; ++i) a.inventory->AddPickable(Item(gem));
        EXPECT_EQ(a.inventory->Visible().Count(), c.wheats);
        EXPECT_EQ(a.inventory->Invisible().Count(), c.gems);
        EXPECT_EQ(a.inventory->CanTakePickable(wheat), c.visibleRoom);
        // No stone or shell is ever added in these cases, so their answers depend purely on what
        // other kinds have filled the part.
        EXPECT_EQ(a.inventory->CanTakePickable(stone), c.visibleRoom) << "every visible kind shares the pile";
        EXPECT_EQ(a.inventory->CanTakePickable(gem), c.invisibleRoom);
        EXPECT_EQ(a.inventory->CanTakePickable(shell), c.invisibleRoom);
    }
}

TEST_F(InventoryPartTest, AddingToAFullPileStacksItOnAFurtherLayer) {
    TestActor a = MakeActor(kTower, 5);
    // The fourth item has index 3 and lands at 3 x 0.5 = 1.5, one step above the top slot. Adding
    // neither refuses it nor reuses a slot.
    for (int i = 0; i < 4; ++i) a.inventory->AddPickable(Item(wheat));
    // Positions are compared after the flight has ended, since an added item needs time to reach
    // its slot.
    Run(0.5f);
    EXPECT_EQ(a.inventory->Visible().Count(), 4);
    ExpectVecNear(a.inventory->Visible().At(3)->transform()->LocalPosition(), Vec3(0.f, 1.5f, 0.f));
}

TEST_F(InventoryPartTest, ItemsFlyIntoTheirSlotsUnderTheStackingPoint) {
    TestActor a = MakeActor(kSquare, 5, Vec3(3.f, 0.f, 2.f));
    std::vector<Pickable*> items;
    for (int i = 0; i < 6; ++i) {
        items.push_back(Item(wheat, Vec3(-4.f, 0.f, 1.f)));
        // A tilted start means the flight has to turn the item upright as well as move it.
        items.back()->transform()->SetEulerAngles(Vec3(0.f, 120.f, 30.f));
        a.inventory->AddPickable(items.back());
    }
    // Two frames are too short for the flight, so an item that is already at its slot was placed
    // there directly.
    Frames(2);
    EXPECT_GT(glm::distance(items[0]->transform()->LocalPosition(), QuorviaHelper::GetPoint(0, kSquare)),
              0.1f)
        << "moves, never jumps there";
    // A full flight on top of the two frames already run, with one frame more so that rounding of
    // the steps cannot leave the last one out.
    Run(a.inventory->Visible().PickUpDuration());
    Frames(1);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->transform()->Parent(), a.back);
        ExpectVecNear(items[i]->transform()->LocalPosition(), QuorviaHelper::GetPoint(i, kSquare));
        // Angles get a wider tolerance, because converting a rotation back to degrees loses some
        // precision.
        ExpectVecNear(items[i]->transform()->LocalEulerAngles(), Vec3(0.f), 1e-2f);
        EXPECT_TRUE(items[i]->gameObject()->ActiveSelf());
    }
    // No frame runs between the move and the check. The items must follow purely because they are
    // children of the stacking point.
    a.object->transform()->SetPosition(Vec3(10.f, 0.f, 0.f));
    ExpectVecNear(items[5]->transform()->Position(),
                  a.back->TransformPoint(QuorviaHelper::GetPoint(5, kSquare)));
}

TEST_F(InventoryPartTest, TakingAKindTakesItsNewestItemAndLeavesTheRestInPlace) {
    TestActor a = MakeActor(kTower, 5);
    Pickable* firstWheat = Item(wheat);
    Pickable* theStone = Item(stone);
    Pickable* secondWheat = Item(wheat);
    // The pile is now wheat, stone, wheat. The search for a kind runs from the top down, so index
    // 2 is found first and nothing lies above it that would have to slide.
    for (Pickable* p : {firstWheat, theStone, secondWheat}) a.inventory->AddPickable(p);
    Run(0.5f);

    Pickable* taken = nullptr;
    ASSERT_TRUE(a.inventory->TakePickable(wheat, taken));
    EXPECT_EQ(taken, secondWheat);
    // Longer than a slide takes, so an item that wrongly started to move would be off its slot by
    // now.
    Run(0.3f);
    EXPECT_EQ(a.inventory->Visible().At(0), firstWheat);
    EXPECT_EQ(a.inventory->Visible().At(1), theStone);
    ExpectVecNear(firstWheat->transform()->LocalPosition(), QuorviaHelper::GetPoint(0, kTower));
    ExpectVecNear(theStone->transform()->LocalPosition(), QuorviaHelper::GetPoint(1, kTower));

    ASSERT_TRUE(a.inventory->TakePickable(wheat, taken));
    // The older wheat was below the stone, so this take also shows that a kind is found beneath
    // other items.
    EXPECT_EQ(taken, firstWheat);
    EXPECT_FALSE(a.inventory->TakePickable(wheat, taken));
    // `taken` still held the first wheat before this call, so null proves that a failed take
    // clears the output.
    EXPECT_EQ(taken, nullptr);
    EXPECT_EQ(a.inventory->Visible().Count(), 1);
}

TEST_F(InventoryPartTest, TheStoreAlsoGivesTheNewestOfAKind) {
    TestActor a = MakeActor(kTower, 5);
    Pickable* first = Item(gem);
    Pickable* between = Item(shell);
    Pickable* last = Item(gem);
    // No frame runs in this test, so both gems are taken while they are still flying in.
    for (Pickable* p : {first, between, last}) a.inventory->AddPickable(p);
    Pickable* taken = nullptr;
    ASSERT_TRUE(a.inventory->TakePickable(gem, taken));
    EXPECT_EQ(taken, last);
    ASSERT_TRUE(a.inventory->TakePickable(gem, taken));
    EXPECT_EQ(taken, first);
    // The shell began at index 1 and moves to 0 once the gem beneath it is gone. The store closes
    // gaps in its list just as the pile does.
    EXPECT_EQ(a.inventory->Invisible().At(0), between);
}

TEST_F(InventoryPartTest, ItemsAboveATakenOneSlideDownOneSlotInATenthOfASecond) {
    TestActor a = MakeActor(kSquare, 5);
    std::vector<Pickable*> items;
    for (int i = 0; i < 4; ++i) {
        items.push_back(Item(wheat));
        a.inventory->AddPickable(items.back());
    }
    Run(0.5f);
    InventoryVisible& pile = a.inventory->Visible();
    // Taken by item and not by kind, because a request for wheat would give the newest one and
    // leave nothing above to slide.
    pile.TakePickable(items[0]);
    // Three frames are about 0.05 s, half of the slide, so the items must still be on their way.
    Frames(3);
    for (int j = 1; j < 4; ++j) {
        const Vec3 p = items[j]->transform()->LocalPosition();
        EXPECT_GT(glm::distance(p, QuorviaHelper::GetPoint(j - 1, kSquare)), 1e-3f) << "slides, " << j;
    }
    // Together with the three frames this exceeds the slide's length, so each item has reached the
    // slot below its old one.
    Run(InventoryVisible::kSlideDuration);
    for (int j = 1; j < 4; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(pile.At(j - 1), items[j]);
        ExpectVecNear(items[j]->transform()->LocalPosition(), QuorviaHelper::GetPoint(j - 1, kSquare));
    }
}

// An item may get a new target while it is still moving. The last target must win, whether the
// motion it interrupts is a flight, a slide or a slide begun in the same frame.
TEST_F(InventoryPartTest, ThePileEndsOnItsSlotsWhenTakesCatchItMidMotion) {
    struct Case {
        const char* name;
        float settleFirst;   // before the first take
        float betweenTakes;  // before the second take
    };
    const Case cases[] = {
        {"second take during the slide", 0.5f, 0.03f},
        {"takes while the items still fly in", 0.05f, 0.02f},
        {"two takes in the same frame", 0.5f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestActor a = MakeActor(kSquare, 5);
        std::vector<Pickable*> items;
        for (int i = 0; i < 6; ++i) {
            items.push_back(Item(wheat, Vec3(5.f, 0.f, 5.f)));
            a.inventory->AddPickable(items.back());
        }
        Run(c.settleFirst);
        a.inventory->Visible().TakePickable(items[1]);
        // Zero seconds runs no frame, so in the last case both takes fall between the same two
        // frames.
        Run(c.betweenTakes);
        // The item above the first gap was sent to slot 1 by the take before. This one sends it on
        // to slot 0, possibly before it has arrived.
        a.inventory->Visible().TakePickable(items[0]);
        Run(0.5f);
        // With items 0 and 1 gone, each remaining one drops two slots: item 2 ends in slot 0 and
        // item 5 in slot 3. The -1 entries belong to the taken items and are not read.
        const int expectedSlot[] = {-1, -1, 0, 1, 2, 3};
        for (int i = 2; i < 6; ++i)
            ExpectVecNear(items[i]->transform()->LocalPosition(),
                          QuorviaHelper::GetPoint(expectedSlot[i], kSquare));
    }
}

TEST_F(InventoryPartTest, ATakenItemStandsFreeWhereItWasAndNoLongerMovesOnItsOwn) {
    TestActor a = MakeActor(kSquare, 5, Vec3(2.f, 0.f, 0.f));
    Pickable* item = Item(wheat, Vec3(-5.f, 0.f, 0.f));
    a.inventory->AddPickable(item);
    // Four frames are about 0.07 s, so the item is caught between its start and its slot.
    Frames(4);
    const Vec3 midFlight = item->transform()->Position();
    Pickable* taken = nullptr;
    ASSERT_TRUE(a.inventory->TakePickable(wheat, taken));
    // Detaching must keep the world position. If the local position were kept instead, the item
    // would jump by the offset of the stacking point.
    EXPECT_EQ(taken->transform()->Parent(), nullptr);
    ExpectVecNear(taken->transform()->Position(), midFlight);
    // A flight left running after the take would go on moving the item during this half second.
    Run(0.5f);
    ExpectVecNear(taken->transform()->Position(), midFlight);
}

TEST_F(InventoryPartTest, StoredItemsVanishAtTheStackingPointAndReappearThereWhenTaken) {
    TestActor a = MakeActor(kTower, 5, Vec3(1.f, 0.f, 4.f));
    Pickable* item = Item(gem, Vec3(-3.f, 0.f, 0.f));
    a.inventory->AddPickable(item);
    Frames(2);
    // Hiding belongs to the end of the flight, so the item must still be active after two frames.
    EXPECT_TRUE(item->gameObject()->ActiveSelf()) << "visible while it flies in";
    Run(a.inventory->Invisible().PickUpDuration());
    Frames(1);
    EXPECT_FALSE(item->gameObject()->ActiveSelf());
    // The hidden item remains a child of the store, so it travels with the actor and needs no
    // update when it comes back.
    EXPECT_EQ(item->transform()->Parent(), a.store);
    ExpectVecNear(item->transform()->LocalPosition(), Vec3(0.f));

    Pickable* taken = nullptr;
    ASSERT_TRUE(a.inventory->TakePickable(gem, taken));
    EXPECT_EQ(taken, item);
    EXPECT_TRUE(item->gameObject()->ActiveSelf());
    EXPECT_EQ(item->transform()->Parent(), nullptr);
    // No frame has run since the take, so the item is active and in place at once: for an actor at
    // (1, 0, 4) that is (1, 1, 4).
    ExpectVecNear(item->transform()->Position(), a.store->Position());
}

TEST_F(InventoryPartTest, AnItemTakenFromTheStoreInFlightIsNotHiddenAfterwards) {
    TestActor a = MakeActor(kTower, 5);
    Pickable* item = Item(gem, Vec3(-3.f, 0.f, 0.f));
    a.inventory->AddPickable(item);
    Frames(3);
    Pickable* taken = nullptr;
    ASSERT_TRUE(a.inventory->TakePickable(gem, taken));
    // Well past the time at which the flight would have ended. If the take did not cancel the
    // flight, its closing step would hide an item that the store no longer owns.
    Run(1.f);
    EXPECT_TRUE(item->gameObject()->ActiveSelf());
}

TEST_F(InventoryPartTest, TheRandomTakeDrawsOnceAndNeverGivesAnUnsellableItem) {
    TestActor a = MakeActor(kSquare, 10);
    Pickable* out = nullptr;
    EXPECT_FALSE(a.inventory->Visible().TakeRandomSellablePickable(out));
    EXPECT_EQ(out, nullptr);

    for (int i = 0; i < 3; ++i) a.inventory->AddPickable(Item(stone));
    for (int i = 0; i < 3; ++i) a.inventory->AddPickable(Item(shell));
    // A single draw says little about a random take, so forty seeds try different picks in both
    // parts and in the choice between them.
    for (int seed = 0; seed < 40; ++seed) {
        Random::InitState(seed);
        EXPECT_FALSE(a.inventory->Visible().TakeRandomSellablePickable(out));
        EXPECT_FALSE(a.inventory->Invisible().TakeRandomSellablePickable(out));
        EXPECT_FALSE(a.inventory->TakeRandomPickable(out));
        EXPECT_EQ(out, nullptr);
    }
    // A refused draw must leave the drawn item where it was, so the counts are unchanged after all
    // the attempts.
    EXPECT_EQ(a.inventory->Visible().Count(), 3);
    EXPECT_EQ(a.inventory->Invisible().Count(), 3);

    // One sellable beside three unsellable: a single draw misses it about three times in four.
    Pickable* sellable = Item(wheat);
    // The pile now holds four items, one of them sellable. A draw that lands on a stone gives up
    // instead of trying again, so about a quarter of the takes succeed.
    a.inventory->AddPickable(sellable);
    int hits = 0, misses = 0;
    for (int i = 0; i < 200; ++i) {
        if (a.inventory->Visible().TakeRandomSellablePickable(out)) {
            ++hits;
            EXPECT_EQ(out, sellable);
            // Putting the item back keeps the odds at one in four for the next draw.
            a.inventory->AddPickable(out);
        } else {
            ++misses;
            EXPECT_EQ(out, nullptr);
        }
    }
    // Of 200 draws about 50 should hit and 150 miss. A take that searched for something sellable
    // would succeed each time and fail the bound on misses.
    EXPECT_GT(hits, 25);
    EXPECT_GT(misses, 100);
    EXPECT_EQ(a.inventory->Visible().Count(), 4);
}

TEST_F(InventoryPartTest, EventsAreRaisedOnceTheListHasChanged) {
    struct Case {
        const char* name;
        bool visible;
    };
    for (const Case c : {Case{"pile", true}, Case{"store", false}}) {
        SCOPED_TRACE(c.name);
        TestActor a = MakeActor(kSquare, 5);
        // Working on the part directly leaves the manager's routing out of it, so the same script
        // runs for the pile and the store.
        InventoryBase& part = c.visible ? static_cast<InventoryBase&>(a.inventory->Visible())
                                        : static_cast<InventoryBase&>(a.inventory->Invisible());
        PickableDefinition* kind = c.visible ? wheat : gem;
        Pickable* item = Item(kind, Vec3(4.f, 0.f, 0.f));
        std::vector<std::string> seen;
        // Runs inside AddPickable, so a listener can already rely on the new count and on the item
        // being attached to its stacking point.
        part.PickableAdded.Subscribe([&](PickableDefinition* d) {
            EXPECT_EQ(d, kind);
            EXPECT_EQ(part.Count(), 1) << "added before the event";
            EXPECT_EQ(item->transform()->Parent(), part.StackingPoint()) << "already on its way";
            seen.push_back("added");
        });
        // Runs inside TakePickable after the item has been detached. For the store it must also
        // have been shown again, since half a second inside has hidden it.
        part.PickableRemoved.Subscribe([&](PickableDefinition* d) {
            EXPECT_EQ(d, kind);
            EXPECT_EQ(part.Count(), 0) << "removed before the event";
            EXPECT_EQ(item->transform()->Parent(), nullptr);
            EXPECT_TRUE(item->gameObject()->ActiveSelf());
            seen.push_back("removed");
        });
        part.AddPickable(item);
        Run(0.5f);
        part.TakePickable(item);
        // Comparing the whole list checks the order and that each event came exactly once.
        EXPECT_EQ(seen, (std::vector<std::string>{"added", "removed"}));
    }
}

TEST_F(InventoryPartTest, MisuseOfAPartThrows) {
    TestActor a = MakeActor(kSquare, 5);
    Pickable* item = Item(wheat);
    EXPECT_THROW(a.inventory->Visible().AddPickable(nullptr), std::invalid_argument);
    // The item exists but lies in no inventory, so there is nothing to remove. Unlike a request by
    // kind, which returns false, a request for a specific item has to name one that is carried.
    EXPECT_THROW(a.inventory->Visible().TakePickable(item), std::invalid_argument) << "not carried";
    a.inventory->AddPickable(item);
    // A second entry for the same item would give it two slots and leave one behind after a take.
    EXPECT_THROW(a.inventory->Visible().AddPickable(item), std::invalid_argument) << "carried twice";
    // The refused calls must not have altered the list, so the single valid add is what remains.
    EXPECT_EQ(a.inventory->Visible().Count(), 1);
}

TEST_F(InventoryPartTest, AnItemDestroyedWhileCarriedIsForgotten) {
    TestActor a = MakeActor(kSquare, 5);
    Pickable* kept = Item(wheat);
    Pickable* lost = Item(wheat);
    a.inventory->AddPickable(kept);
    a.inventory->AddPickable(lost);
    // The destroyed item is the newest wheat, the very one the next take would choose if it were
    // still listed.
    Object::Destroy(lost->gameObject());
    // The count is read after one frame, which gives the destruction time to take effect.
    Frames(1);
    EXPECT_EQ(a.inventory->Visible().Count(), 1);
    Pickable* taken = nullptr;
    ASSERT_TRUE(a.inventory->TakePickable(wheat, taken));
    // The older wheat is found although an item above it disappeared without being taken.
    EXPECT_EQ(taken, kept);
}

}  // namespace
}  // namespace qv::test
