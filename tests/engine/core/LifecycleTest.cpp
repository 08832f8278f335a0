/*
 * Checks which hooks a component receives, and in what order, as its object is created, activated,
 * updated, disabled, paused and destroyed. A test builds objects in the fixture's engine, attaches
 * a Recorder that appends to a shared call log, then drives the engine with Frame or a direct call
 * and takes the log to compare it. Taking also empties the log, so an expectation covers just what
 * happened since the last one. Hook runs test code in the middle of a frame's updates, where
 * destruction is put off to the frame's end; outside a frame it happens at once.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/engine/core/Recorder.h"

using namespace qv;
using test::Calls;
using test::Recorder;

namespace {

class LifecycleTest : public ::testing::Test {
  protected:
    // The log is a static shared by the whole program, so entries left by an earlier test would
    // otherwise show up in this one.
    void SetUp() override { Calls().clear(); }
    std::vector<std::string> Take() { return std::exchange(Calls(), {}); }
    Engine engine;
};

// Runs a function in its OnUpdate, once.
class Hook : public Component {
  public:
    std::function<void()> onUpdate;
    void OnUpdate() override {
        // The member is cleared before the call, so a function that assigns a new onUpdate keeps
        // it for a later frame, and the captures stay alive in f while it runs.
        if (auto f = std::exchange(onUpdate, nullptr)) f();
    }
};

TEST_F(LifecycleTest, FrameOrderOfOneObject) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Create", "a.Enable"}));
    // A frame of 0.02 s holds one fixed step. Start comes ahead of it and is given once, so the
    // second frame lacks it.
    engine.Frame(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.PhysicsStep", "a.Update", "a.LateUpdate"}));
    engine.Frame(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.PhysicsStep", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, FrameWithoutAFixedStep) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Recorder>();
    Take();
    engine.Frame(0.01f);  // not enough for a fixed step
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, CreatedInactiveWaitsForFirstActivation) {
    GameObject* a = GameObject::CreateInactive("a");
    a->AddComponent<Recorder>();
    engine.Frame(0.02f);
    // Even Create is held back while the object has never been active, though the component is
    // already attached.
    EXPECT_TRUE(Take().empty());
    a->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Create", "a.Enable"}));
    a->SetActive(false);
    a->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Disable", "a.Enable"}));
}

TEST_F(LifecycleTest, ChildOfInactiveParentFollowsParent) {
    GameObject* parent = GameObject::CreateInactive("p");
    GameObject* child = GameObject::Create("c");
    Take();
    child->AddComponent<Recorder>();
    child->transform()->SetParent(parent->transform());
    // Create and Enable come from adding the component while c is still active on its own; moving
    // it under the inactive p then disables it.
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.Create", "c.Enable", "c.Disable"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.Enable"}));
    // With its own flag off, c stays inactive whatever p does, so the single Disable is from this
    // call and p's two switches add nothing.
    child->SetActive(false);
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.Disable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesAndStartsWhenEnabled) {
    GameObject* a = GameObject::Create("a");
    auto* r = a->AddComponent<Recorder>();
    // Switched off before its first frame, the component has had Create and Enable but no Start,
    // so Start is still owed when it is enabled again.
    r->SetEnabled(false);
    Take();
    engine.Frame(0.02f);
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    engine.Frame(0.02f);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"a.Enable", "a.Start", "a.PhysicsStep", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->AddComponent<Hook>()->onUpdate = [&] {
        Object::Destroy(b);
        EXPECT_EQ(b->Name(), "b");  // still valid for the rest of the frame
    };
    b->AddComponent<Recorder>();
    // A Ref can still be asked about b after the frame, when the raw pointer dangles.
    Ref<GameObject> ref(b);
    engine.Frame(0.02f);
    Take();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    engine.Frame(0.02f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DestroyRunsDisableThenDestroyOnTheWholeTree) {
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c");
    c->transform()->SetParent(p->transform());
    p->AddComponent<Recorder>();
    c->AddComponent<Recorder>();
    Take();
    Object::Destroy(p);
    // Both Disables come first, parent before child, while the whole tree still exists; the
    // Destroys then go child before parent.
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.Disable", "c.Disable", "c.Destroy", "p.Destroy"}));
}

TEST_F(LifecycleTest, NeverActivatedObjectGetsNoDestroy) {
    GameObject* a = GameObject::CreateInactive("a");
    a->AddComponent<Recorder>();
    Object::Destroy(a);
    // Destroy pairs with Create: without an activation there was no Create, so neither Disable nor
    // Destroy follows.
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Hook>()->onUpdate = [] { GameObject::Create("n")->AddComponent<Recorder>(); };
    engine.Frame(0.01f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"n.Create", "n.Enable"}));
    engine.Frame(0.01f);
    // Two frames of 0.01 s add up to one fixed step of 0.02 s, which is why a PhysicsStep appears
    // here.
    EXPECT_EQ(Take(), (std::vector<std::string>{"n.Start", "n.PhysicsStep", "n.Update", "n.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentDisabledByEarlierUpdateIsSkippedThisFrame) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    auto* hook = a->AddComponent<Hook>();
    auto* rb = b->AddComponent<Recorder>();
    // This frame uses up b's Start, so the next log holds only what the disabling causes. Two
    // frames of 0.005 s stay below a fixed step.
    engine.Frame(0.005f);
    Take();
    // The hook on a updates first, so b is switched off before its own turn and gets neither
    // Update nor LateUpdate.
    hook->onUpdate = [&] { rb->SetEnabled(false); };
    engine.Frame(0.005f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.Disable"}));
}

TEST_F(LifecycleTest, FindByTypeAndInterface) {
    struct IThing {
        virtual ~IThing() = default;
        virtual int Value() = 0;
    };
    struct Thing : Component, IThing {
        int Value() override { return 7; }
    };
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c");
    c->transform()->SetParent(p->transform());
    c->AddComponent<Thing>();
    // GetComponent looks at p alone; the InChildren form is what reaches c.
    EXPECT_EQ(p->GetComponent<IThing>(), nullptr);
    ASSERT_NE(p->GetComponentInChildren<IThing>(), nullptr);
    EXPECT_EQ(p->GetComponentInChildren<IThing>()->Value(), 7);
    EXPECT_NE(c->GetComponentInParent<Transform>(), nullptr);
    // A Ref can track a plain interface here because the object behind it is also a Component.
    Ref<IThing> ref(c->GetComponent<IThing>());
    EXPECT_TRUE(ref);
    Object::Destroy(c);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, PauseAndQuitReachActiveComponents) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Recorder>();
    GameObject* b = GameObject::CreateInactive("b");
    b->AddComponent<Recorder>();
    Take();
    engine.NotifyPause(true);
    engine.NotifyPause(false);
    engine.NotifyQuit();
    // b was never activated, so none of the three notifications reaches it.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Pause", "a.Resume", "a.Quit"}));
}

TEST_F(LifecycleTest, ComponentDestroyedAloneLeavesTheObject) {
    GameObject* a = GameObject::Create("a");
    auto* r = a->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    Take();
    Object::Destroy(r);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Disable", "a.Destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(a->transform(), nullptr);
}

}  // namespace

// Destroys other objects from its OnDestroy, as a source does with the items it threw out.
class TakesOthersAlong : public Component {
  public:
    std::vector<GameObject*> others;
    void OnDestroy() override {
        for (GameObject* o : others) Object::Destroy(o);
    }
};

// The three others are asked for while the owner's destruction is under way, yet they must be gone
// when it ends: by the return of Destroy outside a frame, by the end of Frame inside one.
TEST_F(LifecycleTest, OnDestroyMayDestroyOthersOutsideAFrameToo) {
    for (bool inFrame : {false, true}) {
        SCOPED_TRACE(inFrame ? "in a frame" : "outside a frame");
        GameObject* owner = GameObject::Create("owner");
        auto* c = owner->AddComponent<TakesOthersAlong>();
        std::vector<Ref<GameObject>> others;
        for (const char* name : {"x", "y", "z"}) {
            c->others.push_back(GameObject::Create(name));
            others.emplace_back(c->others.back());
        }
        GameObject* bystander = GameObject::Create("bystander");
        if (inFrame) {
            auto* hook = bystander->AddComponent<Hook>();
            hook->onUpdate = [owner] { Object::Destroy(owner); };
            engine.Frame(0.02f);
        } else {
            Object::Destroy(owner);
        }
        for (const Ref<GameObject>& o : others) EXPECT_FALSE(o);
        // Only what was asked for goes: the bystander survives and is removed by hand before the
        // next round.
        EXPECT_NE(ObjectTable::Get(bystander->Id()), nullptr);
        Object::Destroy(bystander);
    }
}
