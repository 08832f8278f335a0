/*
 * Gives each test a running engine, the test kinds with their counters, and ready-made actors that
 * carry an inventory. The constructor sets the content root before it loads anything, because the
 * asset paths are resolved against it. MakeActor assembles an inactive actor and activates it once
 * its inventory is configured, Item supplies pickables from the pool of their kind, and Run and
 * Frames move time forward. Flights and slides progress only while those frames run.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "gameplay/actors/IInteractor.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/inventory/InventoryManager.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "gameplay/pools/PickablePool.h"
#include "tests/support/VecAssert.h"

namespace qv::test {

// Stands in for a mover: the test decides whether the actor may trade.
class TestInteractor : public Component, public IInteractor {
  public:
    bool IsInteractable() const override { return interactable; }
    bool interactable = true;
};

// Plain handles to the parts of one actor. `interactor` stays null when MakeActor is told to leave
// it out.
struct TestActor {
    GameObject* object = nullptr;
    InventoryManager* inventory = nullptr;
    TestInteractor* interactor = nullptr;
    Transform* back = nullptr;
    Transform* store = nullptr;
};

// A running engine on the test kinds next to this file: Wheat (visible, sellable, counted by
// WheatCount), Stone (visible, unsellable), Gem (invisible, sellable, counted by GemCount) and Shell
// (invisible, unsellable).
class InventoryFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.f / 60.f;

    InventoryFixture() {
        Content::SetRoot(QV_INVENTORY_TEST_CONTENT);
        // A fixed seed makes the random takes repeat from run to run.
        Random::InitState(7);
        wheat = Kind("Wheat");
        stone = Kind("Stone");
        gem = Kind("Gem");
        shell = Kind("Shell");
        wheatCount = Assets::Load<IntVariable>("assets/WheatCount");
        gemCount = Assets::Load<IntVariable>("assets/GemCount");
    }
    ~InventoryFixture() override { Content::SetRoot(""); }

    static PickableDefinition* Kind(const std::string& name) {
        return Assets::Load<PickableDefinition>("assets/" + name);
    }
    static Pickable* Item(PickableDefinition* kind, const Vec3& at = Vec3(0.f)) {
        // Coming from the pool, the item already knows its kind and can be released later. Its
        // position is set each time because a reused item may have been left elsewhere.
        Pickable* p = kind->Pool()->TakeFromPool();
        p->transform()->SetPosition(at);
        return p;
    }

    // An actor at the given place with a pile on its back and a store inside it.
    static TestActor MakeActor(const RowColumnHeight& layout, int capacity, const Vec3& position = Vec3(0.f),
                               bool withInteractor = true) {
        TestActor a;
        // Created inactive so that the stacking points, layout and capacity are in place before
        // the manager starts.
        a.object = GameObject::CreateInactive("Actor");
        a.object->transform()->SetPosition(position);
        a.back = GameObject::Create("Back")->transform();
        a.back->SetParent(a.object->transform(), false);
        // Set after parenting, so it is an offset from the actor: for an actor at (3, 0, 2) the
        // pile stands at (3, 1, 1.6).
        a.back->SetLocalPosition(Vec3(0.f, 1.f, -0.4f));
        a.store = GameObject::Create("Store")->transform();
        a.store->SetParent(a.object->transform(), false);
        a.store->SetLocalPosition(Vec3(0.f, 1.f, 0.f));
        if (withInteractor) a.interactor = a.object->AddComponent<TestInteractor>();
        a.inventory = a.object->AddComponent<InventoryManager>();
        a.inventory->Visible().SetStackingPoint(a.back);
        a.inventory->Visible().SetLayout(layout);
        a.inventory->Invisible().SetStackingPoint(a.store);
        a.inventory->Invisible().SetCapacity(capacity);
        a.object->SetActive(true);
        return a;
    }

    void Run(float seconds, float dt = kDt) {
        // The small slack absorbs rounding in the summed steps, which could otherwise add a frame
        // at the end. A length of zero runs no frame, and other lengths round up: 0.03 s at 1/60
        // takes two frames.
        for (float t = 0.f; t < seconds - 1e-4f; t += dt) engine.Frame(dt);
    }
    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }

    // Declared first among the members, so it exists before the constructor loads assets and is
    // destroyed after the pointers below.
    Engine engine;
    PickableDefinition* wheat = nullptr;
    PickableDefinition* stone = nullptr;
    PickableDefinition* gem = nullptr;
    PickableDefinition* shell = nullptr;
    IntVariable* wheatCount = nullptr;
    IntVariable* gemCount = nullptr;
};

}  // namespace qv::test
