// The first step of an item's road in the real town (level 1, booted through the boot scene): the wheat
// field piles sheaves on its feeding zone; the player walks onto the zone, stands, and the sheaves fly
// onto its back at the zone's interval until the pile there is full. Walking away stops the feeding.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "gameplay/actors/QuorviaMover.h"
#include "gameplay/helpers/QuorviaHelper.h"
#include "gameplay/interactables/InventoryFeedingZone.h"
#include "gameplay/inventory/InventoryManager.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/processors/spawners/PickableSpawner.h"
#include "gameplay/processors/spawners/SpawnerDefinition.h"
#include "tests/scenarios/Town.h"

namespace qv {
namespace {

constexpr Vec2 kTouch{640.f, 200.f};
constexpr Vec2 kSouth{0.f, -120.f};
constexpr Vec2 kNorth{0.f, 120.f};

class SpawnerPickup : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::TownTest::WaitForTown(s));
        player = s.Find("Player");
        mover = player->GetComponent<QuorviaMover>();
        inventory = player->GetComponent<InventoryManager>();
        spawner = s.Get<PickableSpawner>("Wheat Field");
        zone = s.Get<InventoryFeedingZone>("Wheat Field/Feeding Zone");
        ASSERT_NE(inventory, nullptr);
        ASSERT_NE(spawner, nullptr);
        ASSERT_NE(zone, nullptr);
        interval = spawner->InventoryFeedingInterval();
    }

    int Carried() const { return inventory->Visible().Count(); }
    float Z() const { return player->transform()->Position().z; }

    // Holds the joystick towards `direction` until `arrived`, then lets go and waits for the stop.
    void Walk(Vec2 direction, const std::function<bool()>& arrived) {
        s.Press(kTouch);
        s.Step();  // the joystick appears under the finger
        s.DragTo(kTouch + direction);
        EXPECT_TRUE(s.RunUntil(arrived, 5.0)) << "stopped at z " << Z();
        EXPECT_FALSE(mover->IsInteractable());
        s.Release();
        s.Step(3);
        ASSERT_TRUE(mover->IsInteractable());
    }

    // Stands until the pile on the back holds `count`, noting the time of every new item.
    std::vector<double> StandUntil(int count) {
        std::vector<double> at;
        int seen = Carried();
        EXPECT_TRUE(s.RunUntil(
            [&] {
                if (Carried() > seen) at.push_back(s.Now());
                EXPECT_LE(Carried() - seen, 1) << "one item per frame at most";
                seen = Carried();
                return seen >= count;
            },
            10.0));
        return at;
    }

    void ExpectZoneSpacing(const std::vector<double>& at) {
        // Each hand-over waits a full interval from exactly 0, plus the frame that makes it.
        for (size_t i = 1; i < at.size(); ++i) {
            EXPECT_GE(at[i] - at[i - 1], interval - 1e-4) << "item " << i;
            EXPECT_LE(at[i] - at[i - 1], interval + 2.5 / 60.0) << "item " << i;
        }
    }

    test::Scenario s;
    GameObject* player = nullptr;
    QuorviaMover* mover = nullptr;
    InventoryManager* inventory = nullptr;
    PickableSpawner* spawner = nullptr;
    InventoryFeedingZone* zone = nullptr;
    float interval = 0.f;
};

TEST_F(SpawnerPickup, StandingInTheZoneFillsTheBackAtTheZonesIntervalAndWalkingAwayStopsIt) {
    const int backCapacity = inventory->Visible().Layout().GetCapacity();
    ASSERT_GE(backCapacity, 5);
    // Let the field pile up more than the back holds, so that the zone's interval sets the pace.
    ASSERT_TRUE(s.RunUntil([&] { return spawner->PileCount() >= backCapacity + 2; }, 20.0));
    EXPECT_EQ(Carried(), 0);
    auto* animator = s.Get<Animator>("Player");
    EXPECT_FALSE(animator->GetBool("Carry")) << "arms free with nothing on the back";

    // Onto the zone: nothing is handed over while the player walks through it.
    const float zoneZ = zone->transform()->Position().z;
    Walk(kSouth, [&] {
        EXPECT_EQ(Carried(), 0) << "a walking player gets nothing";
        return Z() <= zoneZ + 0.1f;
    });
    EXPECT_TRUE(zone->IsInside(inventory));
    const std::vector<double> firstVisit = StandUntil(3);
    ASSERT_EQ(firstVisit.size(), 3u);
    ExpectZoneSpacing(firstVisit);

    // Away again: the feeding stops, on the way and outside.
    Walk(kNorth, [&] {
        EXPECT_EQ(Carried(), 3);
        return Z() >= zoneZ + 4.f;
    });
    EXPECT_FALSE(zone->IsInside(inventory));
    s.RunFor(2.0);
    EXPECT_EQ(Carried(), 3);
    EXPECT_TRUE(animator->GetBool("Carry"));
    EXPECT_GT(animator->CurrentPose().carryBlend, 0.99f) << "the arms are up at the straps";

    // Back, and standing until the back is full.
    Walk(kSouth, [&] { return Z() <= zoneZ + 0.1f; });
    const std::vector<double> secondVisit = StandUntil(backCapacity);
    ASSERT_EQ(Carried(), backCapacity);
    ExpectZoneSpacing(secondVisit);

    // A full back takes no more; the field fills its own pile meanwhile.
    s.RunFor(6.0);
    EXPECT_EQ(Carried(), backCapacity);
    EXPECT_TRUE(zone->IsInside(inventory));
    EXPECT_EQ(spawner->PileCount(), spawner->Definition()->SpawningLayout().GetCapacity());

    // The sheaves sit in their slots on the back and go where the player goes.
    Transform* back = inventory->Visible().StackingPoint();
    for (int i = 0; i < backCapacity; ++i) {
        Pickable* item = inventory->Visible().At(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->transform()->Parent(), back);
        const Vec3 slot = QuorviaHelper::GetPoint(i, inventory->Visible().Layout());
        EXPECT_LT(glm::distance(item->transform()->LocalPosition(), slot), 1e-3f) << "item " << i;
    }
}

}  // namespace
}  // namespace qv
