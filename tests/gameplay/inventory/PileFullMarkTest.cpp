// The MAX mark over a full pile, and the carrying upgrade that makes the pile taller.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "gameplay/inventory/PileFullMark.h"
#include "tests/gameplay/inventory/InventoryFixture.h"

namespace qv::test {
namespace {

const RowColumnHeight kTwoByOne{1, 2, 1, 0.5f, 0.4f};

class PileFullMarkTest : public InventoryFixture {
  protected:
    PileFullMarkTest() {
        actor = MakeActor(kTwoByOne, 5);
        markObject = GameObject::Create("Max Mark");
        GameObject* holder = GameObject::CreateInactive("Mark Holder");
        mark = holder->AddComponent<PileFullMark>();
        mark->Configure(actor.inventory, markObject->transform());
        holder->SetActive(true);
    }
    void Add(PickableDefinition* kind) { actor.inventory->AddPickable(Item(kind)); }

    TestActor actor;
    GameObject* markObject = nullptr;
    PileFullMark* mark = nullptr;
};

// Shown exactly while the pile is full, a little over its top layer; taller after the upgrade, and
// hidden again until the taller pile is full. The store's fill does not count.
TEST_F(PileFullMarkTest, TheMarkShowsOverAFullPileAndTheUpgradeMakesRoom) {
    Frames(1);
    EXPECT_FALSE(mark->Shown()) << "empty";
    Add(gem);
    Add(wheat);
    Frames(1);
    EXPECT_FALSE(mark->Shown());
    Add(wheat);
    Frames(1);
    ASSERT_TRUE(mark->Shown());
    EXPECT_NEAR(markObject->transform()->Position().y, actor.back->Position().y + 0.5f + 0.5f, 1e-4f)
        << "one layer of 0.5, then the gap";

    actor.inventory->RaisePile(2);
    EXPECT_EQ(actor.inventory->Visible().Layout().GetCapacity(), 6);
    EXPECT_TRUE(actor.inventory->CanTakePickable(wheat));
    Frames(1);
    EXPECT_FALSE(mark->Shown());
    for (int i = 0; i < 4; ++i) Add(stone);
    Frames(1);
    ASSERT_TRUE(mark->Shown());
    EXPECT_NEAR(markObject->transform()->Position().y, actor.back->Position().y + 1.5f + 0.5f, 1e-4f);
    Pickable* taken = nullptr;
    ASSERT_TRUE(actor.inventory->TakePickable(stone, taken));
    taken->ReleaseToPool();
    Frames(1);
    EXPECT_FALSE(mark->Shown()) << "room again";
}

TEST_F(PileFullMarkTest, ARaiseByNothingIsRefusedAndThePileStopsAtItsLargestLayout) {
    LogCapture log;
    actor.inventory->RaisePile(0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(actor.inventory->Visible().Layout().HeightCount, 1);
    actor.inventory->RaisePile(100);
    EXPECT_EQ(actor.inventory->Visible().Layout().HeightCount, RowColumnHeight::kMaxCount);
}

}  // namespace
}  // namespace qv::test
