// Zones driven by the physics engine's trigger contacts: an actor body walking in and out, and actors
// that vanish while inside.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "tests/gameplay/interactables/ZoneFixture.h"

namespace qv::test {
namespace {

class ZoneContactTest : public ZoneFixture {
  protected:
    // A kinematic body far from the zone, moved by its transform.
    TestActor Body() {
        // The actor starts at (50, 0, 50), where Actor() places it, so no contact can exist until
        // a test moves its transform.
        TestActor a = Actor();
        auto* body = a.object->AddComponent<RigidBody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        return a;
    }
    static void Trigger(Component* zone) {
        auto* box = zone->gameObject()->AddComponent<BoxCollider>();
        // A width of 3 reaches 1.5 either way from the box's centre, so the tests' x of 0.5 is
        // inside and 30 is far outside.
        box->SetSize(Vec3(3.f, 2.f, 3.f));
        box->SetIsTrigger(true);
    }
};

TEST_F(ZoneContactTest, AnActorWalkingInIsFedUntilItWalksOut) {
    TestProvider* provider = nullptr;
    InventoryFeedingZone* zone = FeedingZone(provider, wheat, 10, 0.25f);
    Trigger(zone);
    TestActor a = Body();
    Run(0.2f, kZoneDt);
    EXPECT_EQ(zone->InsideCount(), 0);

    a.object->transform()->SetPosition(Vec3(0.5f, 0.f, 0.f));
    Run(0.25f, kZoneDt);
    EXPECT_TRUE(zone->IsInside(a.inventory));
    Run(2.f, kZoneDt);
    const int fed = Carried(a);
    // At a quarter of a second per item, two seconds leave time for about eight. The bound of four
    // tolerates a late first delivery.
    EXPECT_GE(fed, 4);

    a.object->transform()->SetPosition(Vec3(30.f, 0.f, 0.f));
    Run(0.25f, kZoneDt);
    EXPECT_EQ(zone->InsideCount(), 0);
    const int afterLeaving = Carried(a);
    Run(2.f, kZoneDt);
    EXPECT_EQ(Carried(a), afterLeaving);
    // One more item may still arrive between the move and the moment the zone registers the exit,
    // so a difference of one is accepted.
    EXPECT_LE(afterLeaving - fed, 1);
}

TEST_F(ZoneContactTest, AnActorThatVanishesInsideIsNoLongerServed) {
    struct Case {
        const char* name;
        bool destroy;
    };
    for (const Case c : {Case{"deactivated", false}, Case{"destroyed", true}}) {
        SCOPED_TRACE(c.name);
        TestCollector* collector = nullptr;
        InventoryCollectingZone* zone = CollectingZone(collector, {wheat}, 0.25f);
        Trigger(zone);
        TestActor a = Body();
        // Half a second at this interval takes about two of the five items. Some must be left, or
        // the unchanged count further down would prove nothing.
        for (int i = 0; i < 5; ++i) a.inventory->AddPickable(Item(wheat));
        a.object->transform()->SetPosition(Vec3(0.f));
        Run(0.5f, kZoneDt);
        ASSERT_EQ(zone->InsideCount(), 1);
        if (c.destroy) {
            Object::Destroy(a.object);
        } else {
            a.object->SetActive(false);
        }
        Run(0.25f, kZoneDt);
        EXPECT_EQ(zone->InsideCount(), 0);
        // The count is read after the exit has been seen, so an item handed over just before the
        // actor vanished does not fail the test.
        const size_t received = collector->received.size();
        Run(2.f, kZoneDt);
        EXPECT_EQ(collector->received.size(), received);
        // The zone goes before the next case, whose actor and zone use the same spot.
        Object::Destroy(zone->gameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace qv::test
