/*
 * Checks when trigger contacts begin and end, and that both sides hear of it. ContactLog
 * components write entries such as "Zone.Enter(Actor)" to a shared log, which Take reads and
 * empties; tests therefore call Take between phases, so that each check sees just the calls since
 * the last one. Contacts found by a physics step arrive during Steps, while removing a collider
 * sends its exits inside the call that removes it. The later tests use handlers that deactivate,
 * destroy, spawn or load scenes while contacts are being delivered.
 */
#include <algorithm>
#include <functional>
#include <map>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace qv;
using test::ContactLog;
using test::Contacts;

namespace {

class TriggerTest : public test::PhysicsTest {};

// Every Enter of a (receiver, other) pair is followed by its Exit before the next Enter; returns the
// pairs still open at the end.
std::vector<std::string> OpenPairs(const std::vector<std::string>& log) {
    std::map<std::string, bool> open;
    for (const std::string& entry : log) {
        const bool enter = entry.find(".Enter(") != std::string::npos;
        std::string pair = entry;
        // Erasing the verb gives both events of a pair the same key: "Actor.Enter(Zone)" and
        // "Actor.Exit(Zone)" both become "Actor.(Zone)".
        pair.replace(pair.find(enter ? "Enter" : "Exit"), enter ? 5 : 4, "");
        // A new key starts as false, so a pair has to begin with an Enter. A second Enter in a
        // row, or an Exit without an Enter, repeats the stored state and fails.
        EXPECT_NE(open[pair], enter) << "unbalanced " << entry;
        open[pair] = enter;
    }
    std::vector<std::string> result;
    for (auto& [pair, isOpen] : open)
        if (isOpen) result.push_back(pair);
    return result;
}

// Which side is told first is not part of what the tests check, so they compare sorted copies.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST_F(TriggerTest, BodyWalkingThroughAZoneEntersAndLeavesOnTheStepsItsShapeCrossesTheFaces) {
    // The zone spans x in [4.05, 6.05]; the capsule (radius 0.5) moves 0.1 per step from x = 0, so it
    // first touches at step 36 (x = 3.6) and last touches at step 65 (x = 6.5).
    Zone("Zone", {5.05f, 0, 0});
    GameObject* actor = Actor("Actor", {0, 0, 0});
    actor->GetComponent<RigidBody>()->SetVelocity({5, 0, 0});
    std::map<int, std::vector<std::string>> byStep;
    for (int step = 1; step <= 80; ++step) {
        Steps(1);
        // Steps without calls get no entry, so comparing the whole map also proves that nothing
        // arrived on other steps.
        if (auto calls = Take(); !calls.empty()) byStep[step] = Sorted(calls);
    }
    const std::map<int, std::vector<std::string>> expected = {
        {36, {"Actor.Enter(Zone)", "Zone.Enter(Actor)"}},
        {66, {"Actor.Exit(Zone)", "Zone.Exit(Actor)"}},
    };
    EXPECT_EQ(byStep, expected);
    // 80 steps of 0.1 end at x = 8: passing through a trigger must not slow the body down.
    EXPECT_NEAR(actor->transform()->Position().x, 8.f, 1e-3f);
}

TEST_F(TriggerTest, KinematicColliderMovedByCodeEntersOnTheStepAfterTheMove) {
    Zone("Zone", {5.05f, 0, 0});
    GameObject* actor = Actor("Actor", {0, 0, 0}, /*kinematic=*/true);
    int enteredAt = -1;
    for (int step = 1; step <= 40 && enteredAt < 0; ++step) {
        // The move comes before the step, so step 36 already sees the capsule's front at 3.6 + 0.5
        // = 4.1, past the zone's face at 4.05.
        actor->transform()->SetPosition({0.1f * static_cast<float>(step), 0, 0});  // as a tween would
        Steps(1);
        if (!Take().empty()) enteredAt = step;
    }
    EXPECT_EQ(enteredAt, 36);
    EXPECT_NEAR(actor->transform()->Position().y, 0.f, 1e-6f) << "kinematic bodies do not fall";
}

// The zone is the one that moves here: away from a standing kinematic actor and back, twice.
TEST_F(TriggerTest, AZoneMovedOffAStandingActorAndBackLeavesAndEntersAgain) {
    GameObject* zone = Zone("Zone", {0, 0, 0});
    Actor("Actor", {0, 0, 0}, /*kinematic=*/true);
    Steps(1);
    EXPECT_EQ(Sorted(Take()), (std::vector<std::string>{"Actor.Enter(Zone)", "Zone.Enter(Actor)"}));
    for (int round = 0; round < 2; ++round) {
        // Ten units along z takes the zone clear of the actor, which itself does not move, so the
        // exit must come from the zone's own change of place.
        zone->transform()->SetPosition({0, 0, 10});
        Steps(1);
        EXPECT_EQ(Sorted(Take()), (std::vector<std::string>{"Actor.Exit(Zone)", "Zone.Exit(Actor)"}));
        zone->transform()->SetPosition({0, 0, 0});
        Steps(1);
        EXPECT_EQ(Sorted(Take()), (std::vector<std::string>{"Actor.Enter(Zone)", "Zone.Enter(Actor)"}));
    }
}

TEST_F(TriggerTest, StaticCollidersNeverTouchStaticTriggers) {
    Zone("Zone", {0, 0, 0});
    GameObject* post = GameObject::Create("Post");
    post->AddComponent<SphereCollider>();
    post->AddComponent<ContactLog>();
    Steps(3);
    EXPECT_TRUE(Take().empty());
    // A trigger that moves with a body reports the static collider, and meets static triggers too.
    GameObject* actor = Actor("Actor", {0, 0, 5}, true);
    GameObject* reach = GameObject::Create("Reach");
    // With false the child takes its place relative to the parent and so starts at the actor, z =
    // 5. Keeping its world position would leave it at the origin, touching the post at once.
    reach->transform()->SetParent(actor->transform(), false);
    auto* sensor = reach->AddComponent<SphereCollider>();
    sensor->SetIsTrigger(true);
    sensor->SetRadius(1.5f);
    reach->AddComponent<ContactLog>();
    Steps(1);
    EXPECT_TRUE(Take().empty());
    // The sensor now reaches z = 0.4, which overlaps both the post and the zone. The actor's own
    // capsule ends at 1.4, short of the zone's face at 1, so the actor itself appears in no entry.
    actor->transform()->SetPosition({0, 0, 1.9f});
    Steps(1);
    EXPECT_EQ(Sorted(Take()), (std::vector<std::string>{"Post.Enter(Reach)", "Reach.Enter(Post)",
                                                        "Reach.Enter(Zone)", "Zone.Enter(Reach)"}));
}

TEST_F(TriggerTest, InactiveObjectsGetNoContactsUntilActivated) {
    Zone("Zone", {0, 0, 0});
    // Created inactive so that the components are added without entering the world; otherwise the
    // first step would already report a contact.
    GameObject* actor = GameObject::CreateInactive("Actor");
    actor->AddComponent<CapsuleCollider>();
    actor->AddComponent<RigidBody>()->SetUseGravity(false);
    actor->AddComponent<ContactLog>();
    Steps(3);
    EXPECT_TRUE(Take().empty());
    actor->SetActive(true);
    Steps(1);
    EXPECT_EQ(Sorted(Take()), (std::vector<std::string>{"Actor.Enter(Zone)", "Zone.Enter(Actor)"}));
}

// One way to end a contact, and where possible to restore it. The test passes the same three
// objects to both functions, and a case uses the one it needs.
struct RemovalCase {
    const char* name;
    std::function<void(GameObject* zone, GameObject* actor, GameObject* crowd)> act;
    std::function<void(GameObject* zone, GameObject* actor, GameObject* crowd)> undo;  // may be empty
    int stepsUntilExit;  // 0: at once, inside the call
};

class TriggerRemovalTest : public TriggerTest, public ::testing::WithParamInterface<RemovalCase> {};

// Brings zone and actor into contact, ends it with act, and expects one exit on each side and then
// silence. Where undo exists, it must bring the enters back on the next step, which shows that the
// removal left no stale pair behind.
TEST_P(TriggerRemovalTest, ExitReachesBothSidesOnceAndNothingFollows) {
    const RemovalCase& c = GetParam();
    GameObject* zone = Zone("Zone", {0, 0, 0});
    GameObject* crowd = GameObject::Create("Crowd");
    GameObject* actor = Actor("Actor", {0, 0, 0});
    // The parent lets a case remove the actor indirectly, by deactivating or destroying an object
    // above it.
    actor->transform()->SetParent(crowd->transform());
    Steps(1);
    // Also empties the log, so the enters cannot mix with the exits checked below.
    ASSERT_EQ(Take().size(), 2u);
    c.act(zone, actor, crowd);
    // With 0 this runs no step, so the exits must already have been sent from inside act.
    Steps(c.stepsUntilExit);
    EXPECT_EQ(Sorted(Take()), (std::vector<std::string>{"Actor.Exit(Zone)", "Zone.Exit(Actor)"}));
    Steps(5);
    EXPECT_TRUE(Take().empty());
    // Destroyed objects cannot be brought back, so those cases have no undo and end here.
    if (!c.undo) return;
    c.undo(zone, actor, crowd);
    Steps(1);
    EXPECT_EQ(Sorted(Take()), (std::vector<std::string>{"Actor.Enter(Zone)", "Zone.Enter(Actor)"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerRemovalTest,
    ::testing::Values(
        RemovalCase{
            "DisableZoneCollider",
            [](GameObject* z, GameObject*, GameObject*) { z->GetComponent<Collider>()->SetEnabled(false); },
            [](GameObject* z, GameObject*, GameObject*) { z->GetComponent<Collider>()->SetEnabled(true); },
            0},
        RemovalCase{
            "DisableActorCollider",
            [](GameObject*, GameObject* a, GameObject*) { a->GetComponent<Collider>()->SetEnabled(false); },
            [](GameObject*, GameObject* a, GameObject*) { a->GetComponent<Collider>()->SetEnabled(true); },
            0},
        RemovalCase{"DeactivateZone", [](GameObject* z, GameObject*, GameObject*) { z->SetActive(false); },
                    [](GameObject* z, GameObject*, GameObject*) { z->SetActive(true); }, 0},
        RemovalCase{"DeactivateActor", [](GameObject*, GameObject* a, GameObject*) { a->SetActive(false); },
                    [](GameObject*, GameObject* a, GameObject*) { a->SetActive(true); }, 0},
        RemovalCase{"DeactivateActorParent",
                    [](GameObject*, GameObject*, GameObject* p) { p->SetActive(false); },
                    [](GameObject*, GameObject*, GameObject* p) { p->SetActive(true); }, 0},
        RemovalCase{"DestroyZone", [](GameObject* z, GameObject*, GameObject*) { Object::Destroy(z); },
                    nullptr, 0},
        RemovalCase{"DestroyActor", [](GameObject*, GameObject* a, GameObject*) { Object::Destroy(a); },
                    nullptr, 0},
        RemovalCase{"DestroyActorParent", [](GameObject*, GameObject*, GameObject* p) { Object::Destroy(p); },
                    nullptr, 0},
        RemovalCase{
            "DestroyActorCollider",
            [](GameObject*, GameObject* a, GameObject*) { Object::Destroy(a->GetComponent<Collider>()); },
            nullptr, 0},
        // Without its body the capsule is static, and static colliders do not touch static triggers.
        RemovalCase{
            "DisableActorBody",
            [](GameObject*, GameObject* a, GameObject*) { a->GetComponent<RigidBody>()->SetEnabled(false); },
            [](GameObject*, GameObject* a, GameObject*) { a->GetComponent<RigidBody>()->SetEnabled(true); },
            1}),
    [](const ::testing::TestParamInfo<RemovalCase>& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, DestroyDuringAFrameSendsTheExitsWhenTheObjectGoes) {
    Zone("Zone", {0, 0, 0});
    GameObject* actor = Actor("Actor", {0, 0, 0});
    Steps(1);
    // Throws away the enters, so the log is empty when OnUpdate looks at it.
    Take();
    struct DestroyOnUpdate : Component {
        void OnUpdate() override {
            Object::Destroy(gameObject());
            // Contacts looks at the log without emptying it. The object is still alive at this
            // point of the frame, so no exit may have been sent yet.
            EXPECT_TRUE(Contacts().empty()) << "destruction is deferred to the end of the frame";
        }
    };
    actor->AddComponent<DestroyOnUpdate>();
    Steps(1);
    EXPECT_EQ(Sorted(Take()), (std::vector<std::string>{"Actor.Exit(Zone)", "Zone.Exit(Actor)"}));
}

// Deactivates its own object on the first contact it sees.
struct LeaveOnContact : Component {
    void OnTriggerEnter(Collider&) override { gameObject()->SetActive(false); }
};

TEST_F(TriggerTest, ObjectDeactivatedByAnEarlierHandlerGetsNoFurtherCallsInTheBatch) {
    Zone("ZoneA", {0, 0, 0});
    // Placed half a unit aside so that both zones overlap the actor, and both contacts start in
    // the same step.
    Zone("ZoneB", {0.5f, 0, 0});
    GameObject* actor = Actor("Actor", {0, 0, 0});
    actor->AddComponent<LeaveOnContact>();
    Steps(1);
    const std::vector<std::string> log = Take();
    // No pair may stay open: the zone that was entered must also have been left.
    EXPECT_TRUE(OpenPairs(log).empty());
    // The actor saw exactly one zone, entered and left at once; the other zone never heard of it.
    const auto mentions = [&](const char* zone) {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& s) { return s.find(zone) != s.npos; });
    };
    // Comparing the two flags for inequality means exactly one zone is mentioned, whichever was
    // handled first.
    EXPECT_NE(mentions("ZoneA"), mentions("ZoneB"));
    EXPECT_FALSE(log.empty());
    Steps(3);
    EXPECT_TRUE(Take().empty());
}

// Destroys the other object on the spot and spawns a new zone where it stood.
struct Replace : Component {
    bool done = false;
    void OnTriggerEnter(Collider& other) override {
        // Acts on the first contact and ignores later ones; exchange sets the flag before anything
        // is destroyed, so calls caused by the work below return here.
        if (std::exchange(done, true)) return;
        // Copied first, because the other object is gone after DestroyImmediate.
        const Vec3 at = other.transform()->Position();
        Object::DestroyImmediate(other.gameObject());
        GameObject* spawned = GameObject::Create("Spawned");
        spawned->transform()->SetPosition(at);
        auto* box = spawned->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        spawned->AddComponent<ContactLog>();
    }
};

TEST_F(TriggerTest, HandlersMayDestroyAndCreateObjects) {
    GameObject* zone = Zone("Zone", {0, 0, 0});
    zone->AddComponent<Replace>();
    Actor("Victim", {0, 0, 0});
    GameObject* witness = Actor("Witness", {0.2f, 0, 0});
    Steps(1);
    const std::vector<std::string> first = Take();
    // Either actor may be handled first and be replaced, so the test accepts both orders.
    EXPECT_TRUE(std::find(first.begin(), first.end(), "Zone.Enter(Victim)") != first.end() ||
                std::find(first.begin(), first.end(), "Zone.Enter(Witness)") != first.end());
    // Whatever survived stands in the spawned zone on the next step.
    Steps(1);
    const std::vector<std::string> second = Take();
    EXPECT_FALSE(second.empty());
    // After the replacement, new contacts can be with the spawned zone alone. An entry without its
    // name would be a late call about the destroyed actor or a repeat of an old contact.
    for (const std::string& s : second) EXPECT_NE(s.find("Spawned"), std::string::npos) << s;
    (void)witness;
}

TEST_F(TriggerTest, ChangingTheTriggerFlagLeavesAndReentersUnderTheNewRules) {
    GameObject* zone = Zone("Zone", {0, 0, 0});
    Actor("Actor", {0, 0, 0});
    Steps(1);
    Take();
    // The setter ends the contact itself, so the exits are in the log before any step runs.
    zone->GetComponent<Collider>()->SetIsTrigger(false);
    EXPECT_EQ(Sorted(Take()), (std::vector<std::string>{"Actor.Exit(Zone)", "Zone.Exit(Actor)"}));
    // Under the new rules the overlap is between two solids, so no enter may follow although
    // nothing has moved.
    Steps(2);
    EXPECT_TRUE(Take().empty()) << "a solid box and a body collide, they do not trigger";
}

// Leaving the zone ends the level, as a finish line does.
struct LoadOnExit : Component {
    // Runs in the middle of sending the exits. Loading at once would destroy both objects while
    // one of them might still be waiting for its call.
    void OnTriggerExit(Collider&) override { Engine::Instance().Scenes().LoadScene("Done"); }
};

TEST_F(TriggerTest, AnExitThatLoadsASceneOutsideAFrameWaitsForTheCallThatSentIt) {
    // The zone and the actor live in a scene of their own; each call from outside a frame takes the pair
    // apart, the zone's exit handler asks for the next scene, and both sides hear the exit before it loads.
    engine.Scenes().AddToBuildList({"Level", "", [this](Scene&) {
                                        Zone("Zone", {0, 0, 0})->AddComponent<LoadOnExit>();
                                        Actor("Actor", {0, 0, 0});
                                    }});
    engine.Scenes().AddToBuildList({"Done", "", [](Scene& s) { GameObject::Create("Next", &s); }});
    // Four ways of ending the contact from outside a frame, each of which sends the exits inside
    // the call. The lambdas capture nothing, so they convert to plain function pointers.
    const std::pair<const char*, void (*)(GameObject * zone, GameObject * actor)> calls[] = {
        {"destroying the actor", [](GameObject*, GameObject* a) { Object::Destroy(a); }},
        {"deactivating the actor", [](GameObject*, GameObject* a) { a->SetActive(false); }},
        {"disabling its collider",
         [](GameObject*, GameObject* a) { a->GetComponent<Collider>()->SetEnabled(false); }},
        {"the zone turning solid",
         [](GameObject* z, GameObject*) { z->GetComponent<Collider>()->SetIsTrigger(false); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        // Loads a fresh zone and actor for each way, as the previous round ended in the other
        // scene.
        engine.Scenes().LoadScene("Level");
        Steps(1);
        ASSERT_EQ(Take().size(), 2u);
        call(GameObject::Find("Zone"), GameObject::Find("Actor"));
        EXPECT_EQ(Sorted(Take()), (std::vector<std::string>{"Actor.Exit(Zone)", "Zone.Exit(Actor)"}));
        // No step has run since the call, so the load must have happened before the call returned,
        // after both exits were logged.
        EXPECT_EQ(engine.Scenes().GetActiveScene()->Name(), "Done");
        EXPECT_EQ(GameObject::Find("Zone"), nullptr);
        // Unloading the level destroys objects whose contact has already ended, so no second exit
        // may appear.
        Steps(2);
        EXPECT_TRUE(Take().empty());
    }
}

}  // namespace
