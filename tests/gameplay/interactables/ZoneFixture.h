/*
 * Builds feeding and collecting zones with a building behind each, and steps them through scripted
 * visits by actors. A zone pulls items from a TestProvider or hands them to a TestCollector, while
 * the actors and their inventories come from InventoryFixture. Play calls the zone's trigger
 * handlers directly, so a script needs no physics contact, and it reports the frames in which each
 * inventory changed. The helpers wire a zone to its building while the zone is inactive and
 * activate it last.
 */
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/physics/SphereCollider.h"
#include "gameplay/interactables/IInventoryCollector.h"
#include "gameplay/interactables/IPickableProvider.h"
#include "gameplay/interactables/InventoryCollectingZone.h"
#include "gameplay/interactables/InventoryFeedingZone.h"
#include "tests/gameplay/inventory/InventoryFixture.h"

namespace qv::test {

// A building with a stock of products made on demand.
class TestProvider : public Component, public IPickableProvider {
  public:
    void SetStockpilePoint(Transform* point) override { stockpilePoint = point; }
    PickableDefinition* ProductType() const override { return kind; }
    float InventoryFeedingInterval() const override { return interval; }
    // The stock drops by one per product and stops at zero, after which each call returns null.
    // The item is placed at the building, so that is where its way to an actor begins.
    Pickable* GetProduct() override {
        if (stock <= 0) return nullptr;
        --stock;
        Pickable* p = kind->Pool()->TakeFromPool();
        p->transform()->SetPosition(transform()->Position());
        return p;
    }

    // Must be set before GetProduct is called, since the item comes from this kind's pool.
    // FeedingZone fills it in.
    PickableDefinition* kind = nullptr;
    float interval = 0.5f;
    int stock = 0;
    Transform* stockpilePoint = nullptr;
};

// A building that wants the listed kinds (or reports `reported` of them) and keeps what it gets.
class TestCollector : public Component, public IInventoryCollector {
  public:
    // Writes no more kinds than the span can hold, whatever it returns. With two wants, room for
    // four and `reported` at 7, two entries are written and 7 is returned, which lets a test feed
    // the zone a count that does not match the entries.
    int GetRequiredPickableDefinition(std::span<PickableDefinition*> results) override {
        const size_t n = std::min(wants.size(), results.size());
        for (size_t i = 0; i < n; ++i) results[i] = wants[i];
        return reported >= 0 ? reported : static_cast<int>(n);
    }
    // The kind is recorded rather than the item, because the item goes back to its pool at the end
    // of this call. It must arrive active and without a parent, so the inventory has to have let
    // go of it before the zone hands it over.
    void CollectFromInventory(Pickable* p) override {
        received.push_back(p->Definition());
        EXPECT_TRUE(p->gameObject()->ActiveSelf());
        EXPECT_EQ(p->transform()->Parent(), nullptr);
        p->ReleaseToPool();
    }
    float CollectingFromInventoryInterval() const override { return interval; }

    std::vector<PickableDefinition*> wants;
    std::vector<PickableDefinition*> received;
    float interval = 0.5f;
    // A negative value means the true count is returned. Zero is already an override and reports
    // no kinds.
    int reported = -1;
};

// A frame step that is an exact binary fraction, so timers reach their intervals without rounding.
inline constexpr float kZoneDt = 0.125f;

// Enter and Leave call the zone's trigger handlers, while Walk and Stand only switch whether the
// actor may trade and leave the zone uninformed.
enum class Op { Enter, Leave, Walk, Stand };
// `actor` indexes the list given to Play and `collider` the colliders on that actor. An index past
// the end throws through at().
struct ScriptStep {
    int frame;
    int actor;
    Op op;
    int collider = 0;
};

class ZoneFixture : public InventoryFixture {
  protected:
    // Adds up both parts, so the count is right for visible and invisible kinds alike.
    static int Carried(const TestActor& a) {
        return a.inventory->Visible().Count() + a.inventory->Invisible().Count();
    }

    // Plays the script (each step before its frame runs) and returns, per actor, the frames in which
    // its inventory gained or lost an item. More than one item in one frame fails the test.
    std::vector<std::vector<int>> Play(Component& zone, std::vector<TestActor>& actors,
                                       const std::vector<ScriptStep>& script, int frames) {
        std::vector<std::vector<int>> changes(actors.size());
        for (int f = 0; f < frames; ++f) {
            // Counted before the script steps run, so an item moved by a trigger handler itself is
            // credited to this frame too.
            std::vector<int> before;
            for (const TestActor& a : actors) before.push_back(Carried(a));
            for (const ScriptStep& s : script) {
                // The whole script is scanned in each frame, so steps need not be sorted. Steps
                // for the same frame run in the order they are listed.
                if (s.frame != f) continue;
                TestActor& a = actors.at(static_cast<size_t>(s.actor));
                switch (s.op) {
                    case Op::Enter:
                        zone.OnTriggerEnter(ColliderOf(a, s.collider));
                        break;
                    case Op::Leave:
                        zone.OnTriggerExit(ColliderOf(a, s.collider));
                        break;
                    case Op::Walk:
                        a.interactor->interactable = false;
                        break;
                    case Op::Stand:
                        a.interactor->interactable = true;
                        break;
                }
            }
            engine.Frame(kZoneDt);
            for (size_t i = 0; i < actors.size(); ++i) {
                // The absolute difference makes a gain and a loss look the same, so a script works
                // for both kinds of zone.
                const int moved = std::abs(Carried(actors[i]) - before[i]);
                EXPECT_LE(moved, 1) << "actor " << i << " frame " << f;
                if (moved) changes[i].push_back(f);
            }
        }
        return changes;
    }

    // One frame passes before the test body starts, so frame 0 of a script is not the engine's
    // first frame.
    ZoneFixture() { engine.Frame(kZoneDt); }

    // An actor with an inventory and one collider (more with AddCollider).
    TestActor Actor(const RowColumnHeight& layout = RowColumnHeight{2, 2, 2, 0.5f, 0.4f}, int capacity = 10) {
        // This place is well away from the origin, where the tests' zones stand. The default
        // layout of 2 x 2 x 2 gives the pile eight slots.
        TestActor a = MakeActor(layout, capacity, Vec3(50.f, 0.f, 50.f));
        AddCollider(a);
        return a;
    }
    static Collider* AddCollider(TestActor& a) { return a.object->AddComponent<SphereCollider>(); }
    static Collider& ColliderOf(const TestActor& a, int index = 0) {
        std::vector<Collider*> all;
        a.object->GetComponents(all);
        return *all.at(static_cast<size_t>(index));
    }

    InventoryFeedingZone* FeedingZone(TestProvider*& provider, PickableDefinition* kind, int stock,
                                      float interval = 0.5f) {
        GameObject* building = GameObject::Create("Building");
        provider = building->AddComponent<TestProvider>();
        provider->kind = kind;
        provider->stock = stock;
        provider->interval = interval;
        // The zone stays inactive until its provider is set, so it does not start up without one.
        // `provider` is handed back for tests that change the stock or interval later.
        GameObject* zoneObject = GameObject::CreateInactive("Feeding Zone");
        auto* zone = zoneObject->AddComponent<InventoryFeedingZone>();
        zone->SetProviderObject(building);
        zoneObject->SetActive(true);
        return zone;
    }

    InventoryCollectingZone* CollectingZone(TestCollector*& collector, std::vector<PickableDefinition*> wants,
                                            float interval = 0.5f) {
        GameObject* building = GameObject::Create("Seller");
        collector = building->AddComponent<TestCollector>();
        collector->wants = std::move(wants);
        collector->interval = interval;
        // Same order as for the feeding zone: the collector is complete and assigned before the
        // zone becomes active.
        GameObject* zoneObject = GameObject::CreateInactive("Collecting Zone");
        auto* zone = zoneObject->AddComponent<InventoryCollectingZone>();
        zone->SetCollectorObject(building);
        zoneObject->SetActive(true);
        return zone;
    }
};

}  // namespace qv::test
