/*
 * Builds object trees from prefab files and checks that the copies are complete, wired to
 * themselves and independent of one another. Assets::LoadPrefab reads and checks a template;
 * Instantiate, or a scene that names the prefab, then makes live objects, applies overrides and
 * points the references at the new copies. Faults that can be seen in the template surface as a
 * ContentError from LoadPrefab, while those that need real objects surface as a null from
 * Instantiate or a logged error from the scene load. SetUp writes the shared files before a test
 * builds its engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "tests/engine/content/Fixtures.h"
#include "tests/support/TempContent.h"

namespace qv::test {
namespace {

class PrefabTest : public ::testing::Test {
  protected:
    void SetUp() override {
        content.Write("data/Money.asset.json", R"({ "type": "Gauge", "_guid": "m" })");
        // The root's probe points at the child and back: internal references of the template.
        content.Write("prefabs/Worker.prefab.json", R"({ "root": {
            "id": "root", "name": "Worker", "transform": { "position": [0, 0, 1] },
            "components": [ { "type": "Probe", "_partner": "hand", "_gauge": "data/Money",
                              "_onDone": [ { "target": "hand", "component": "Probe", "method": "Poke" } ] } ],
            "children": [ { "id": "hand", "name": "Hand",
                            "components": [ { "type": "Probe", "_partner": "root", "_other": "root" } ] } ] } })");
        // An inactive root keeps OnCreate and OnEnable back until the object is activated.
        content.Write("prefabs/Sleeper.prefab.json", R"({ "root": { "name": "Sleeper", "active": false,
                                                        "components": [ { "type": "Probe" } ] } })");
        content.Write("prefabs/Loop.prefab.json", R"({ "root": { "name": "Loop",
                                                     "children": [ { "prefab": "prefabs/Loop" } ] } })");
    }
    TempContent content;
};

TEST_F(PrefabTest, InstancesAreFreshTreesWithInternalReferencesRemapped) {
    Engine engine;
    engine.Scenes().CreateScene("Play");
    Prefab* prefab = Assets::LoadPrefab("prefabs/Worker");
    // The prefix and the extension make no difference, so the two spellings share one template.
    EXPECT_EQ(Assets::LoadPrefab("prefab:prefabs/Worker.prefab.json"), prefab);

    GameObject* a = prefab->Instantiate();
    // The position given here takes the place of the template's own (0, 0, 1).
    GameObject* b = prefab->Instantiate(Vec3(5, 0, 0), math::FromEuler({0, 90, 0}));
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);
    for (GameObject* root : {a, b}) {
        auto* rootProbe = root->GetComponent<Probe>();
        GameObject* hand = root->transform()->Find("Hand")->gameObject();
        auto* handProbe = hand->GetComponent<Probe>();
        // With two copies alive, a reference left on the template or on the other copy would fail
        // these comparisons.
        EXPECT_EQ(rootProbe->_partner, handProbe);
        EXPECT_EQ(handProbe->_partner, rootProbe);
        EXPECT_EQ(handProbe->_other, root);
        EXPECT_EQ(rootProbe->_gauge, Assets::Load<Gauge>("data/Money"));  // assets are shared
        // OnCreate/OnEnable ran at once, with the tree complete.
        EXPECT_TRUE(rootProbe->Created());
        // Set in OnCreate only if _partner already pointed at a component on an object, so
        // references are in place before the callbacks start.
        EXPECT_TRUE(rootProbe->sawPartnerAtCreate);
        EXPECT_EQ(handProbe->enables, 1);
        rootProbe->_onDone.Invoke();
        EXPECT_EQ(handProbe->pokes, 1);  // the bound event targets this instance's hand
    }
    EXPECT_EQ(a->transform()->Position(), Vec3(0, 0, 1));
    EXPECT_NEAR(b->transform()->Position().x, 5.f, 1e-5f);
    EXPECT_NEAR(b->transform()->EulerAngles().y, 90.f, 1e-3f);
}

TEST_F(PrefabTest, InstantiateUnderAParentKeepsTheLocalPlacement) {
    Engine engine;
    engine.Scenes().CreateScene("Play");
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* w = Assets::LoadPrefab("prefabs/Worker")->Instantiate(parent->transform());
    EXPECT_EQ(w->transform()->Parent(), parent->transform());
    // Parent (10, 0, 0) plus the template's local (0, 0, 1).
    EXPECT_EQ(w->transform()->Position(), Vec3(10, 0, 1));
}

TEST_F(PrefabTest, AnInactiveTemplateWaitsForActivation) {
    Engine engine;
    engine.Scenes().CreateScene("Play");
    // The typed reference returns the Probe on the root of the new copy instead of its object.
    PrefabRef<Probe> ref(Assets::LoadPrefab("prefabs/Sleeper"));
    Probe* p = ref.Instantiate();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->Created());
    p->gameObject()->SetActive(true);
    EXPECT_TRUE(p->Created());
    EXPECT_EQ(p->enables, 1);
}

TEST_F(PrefabTest, InstancesInScenesTakeOverridesAndChildren) {
    content.Write("scenes/S.scene.json", R"({ "objects": [
        { "id": "w", "prefab": "prefabs/Worker", "name": "Worker A", "transform": { "position": [3, 0, 0] },
          "components": [ { "type": "Probe", "_count": 8 } ],
          "children": [ { "name": "Hat" } ] },
        { "name": "Boss", "components": [ { "type": "Probe", "_partner": "w", "_other": "w",
                                            "_probePrefab": "prefabs/Worker" } ] } ] })");
    Engine engine;
    Content::InstallPreparer();
    engine.Scenes().SetBuildList({{"S", "scenes/S.scene.json", {}}});
    LogCapture log;
    engine.Scenes().LoadScene(0);
    ASSERT_EQ(log.Count(LogLevel::Error), 0u) << log.Entries().front().message;
    GameObject* w = GameObject::Find("Worker A");
    ASSERT_NE(w, nullptr);
    // The override replaces the template's whole position: z is 0, not the 1 of Worker.
    EXPECT_EQ(w->transform()->LocalPosition(), Vec3(3, 0, 0));
    EXPECT_NE(w->transform()->Find("Hat"), nullptr);
    EXPECT_NE(w->transform()->Find("Hand"), nullptr);
    std::vector<Probe*> probes;
    w->GetComponents(probes);
    ASSERT_EQ(probes.size(), 1u);  // the override set a field of the template's probe
    EXPECT_EQ(probes[0]->_count, 8);
    // The override names only _count, so the template's link to the hand stays.
    EXPECT_NE(probes[0]->_partner, nullptr);
    auto* boss = GameObject::Find("Boss")->GetComponent<Probe>();
    // The same id "w" resolves by the field's type: the Probe on the object here, the object
    // itself for _other.
    EXPECT_EQ(boss->_partner, probes[0]);
    EXPECT_EQ(boss->_other, w);
    Probe* spawned = boss->_probePrefab.Instantiate();
    ASSERT_NE(spawned, nullptr);
    EXPECT_NE(spawned, probes[0]);
    // Made from the template and not from the scene's instance, so the name is Worker and not
    // Worker A.
    EXPECT_EQ(spawned->gameObject()->Name(), "Worker");
}

TEST_F(PrefabTest, NestedInstancesAreRebuiltForEveryInstanceWithTheirChanges) {
    // A squad: its root probe points at a worker instance (with an overridden probe, an added switch and
    // an added child) and binds an event to it; the worker's own references stay inside each worker.
    content.Write("prefabs/Squad.prefab.json", R"({ "root": { "name": "Squad",
        "components": [ { "type": "Probe", "_partner": "leader", "_pressable": "button",
            "_onDone": [ { "target": "leader", "component": "Probe", "method": "AddAmount", "argument": 2 } ] } ],
        "children": [ { "id": "leader", "prefab": "prefabs/Worker", "name": "Leader",
                        "transform": { "position": [1, 0, 0] },
                        "components": [ { "type": "Probe", "_count": 5 }, { "type": "Switch", "id": "button" } ],
                        "children": [ { "name": "Flag" } ] } ] } })");
    Engine engine;
    engine.Scenes().CreateScene("Play");
    Prefab* squad = Assets::LoadPrefab("prefabs/Squad");
    EXPECT_FALSE(Assets::IsLoaded("data/Money"));  // checking the prefab loads nothing
    std::vector<Probe*> leaders;
    // Two rounds, because a link that leaks from the first squad into the second shows only in the
    // second.
    for (int i = 0; i < 2; ++i) {
        GameObject* root = squad->Instantiate();
        ASSERT_NE(root, nullptr);
        GameObject* leader = root->transform()->Find("Leader")->gameObject();
        std::vector<Probe*> probes;
        leader->GetComponents(probes);
        // The instance's Probe entry changes the template's Probe instead of adding another; the
        // Switch has no match in Worker and is added.
        ASSERT_EQ(probes.size(), 1u);
        Probe* leaderProbe = probes[0];
        auto* handProbe = leader->transform()->Find("Hand")->gameObject()->GetComponent<Probe>();
        EXPECT_EQ(leaderProbe->_count, 5);
        EXPECT_EQ(leaderProbe->_partner, handProbe);
        // The hand's _other names "root" in the Worker file, which here means the leader and not
        // the root of the squad.
        EXPECT_EQ(handProbe->_other, leader);
        EXPECT_EQ(leaderProbe->_gauge, Assets::Load<Gauge>("data/Money"));
        EXPECT_NE(leader->transform()->Find("Flag"), nullptr);
        EXPECT_EQ(leader->transform()->LocalPosition(), Vec3(1, 0, 0));
        EXPECT_EQ(leaderProbe->enables, 1);

        auto* rootProbe = root->GetComponent<Probe>();
        EXPECT_EQ(rootProbe->_partner, leaderProbe);
        // Switch derives from Component and from IPressable, so the field has to hold the address
        // of the IPressable part. The ASSERT keeps the call below off a wrong pointer.
        ASSERT_EQ(rootProbe->_pressable, static_cast<IPressable*>(leader->GetComponent<Switch>()));
        rootProbe->_pressable->Press();
        EXPECT_EQ(leader->GetComponent<Switch>()->presses, 1);
        rootProbe->_onDone.Invoke();
        // A second squad still wired to the first leader would leave 0 here.
        EXPECT_EQ(leaderProbe->amount, 2);
        leaders.push_back(leaderProbe);
    }
    EXPECT_NE(leaders[0], leaders[1]);
}

// Faults that only real objects show (a reference through an interface, a prefab that names itself):
// the template cannot judge them before building, so each build fails with one error naming file, object
// and field, and leaves nothing behind.
struct BuildErrorCase {
    const char* name;
    std::string root;                  // the root object, as a prefab and as the one object of a scene
    std::vector<std::string> mention;  // what the one error must name besides the file
};

class BuildErrors : public ::testing::TestWithParam<BuildErrorCase> {
  protected:
    void SetUp() override {
        // The same root text goes into a prefab and a scene, so both ways of building meet the
        // same fault.
        content.Write("prefabs/Case.prefab.json", R"({ "root": )" + GetParam().root + " }");
        content.Write("scenes/Case.scene.json", R"({ "objects": [ )" + GetParam().root + " ] }");
    }
    void ExpectOneError(const LogCapture& log, const std::string& file) const {
        // ASSERT leaves only this helper, so a caller goes on to compare the live count even after
        // a mismatch.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << GetParam().name;
        const std::string& message = log.Entries().front().message;
        EXPECT_NE(message.find(file), std::string::npos) << message;
        for (const std::string& m : GetParam().mention)
            EXPECT_NE(message.find(m), std::string::npos) << message;
    }
    TempContent content;
};

TEST_P(BuildErrors, FailTheInstantiation) {
    Engine engine;
    engine.Scenes().CreateScene("Play");
    // This load has to succeed: the fault shows only in Instantiate.
    Prefab* prefab = Assets::LoadPrefab("prefabs/Case");
    // Counted after the prefab is loaded, so whatever loading created is not taken for a leftover.
    const size_t live = ObjectTable::LiveCount();
    LogCapture log;
    EXPECT_EQ(prefab->Instantiate(), nullptr);
    ExpectOneError(log, "prefabs/Case.prefab.json");
    // No frame has run since, so the half-built objects have to be gone when Instantiate returns.
    EXPECT_EQ(ObjectTable::LiveCount(), live);
}

TEST_P(BuildErrors, FailTheScene) {
    Engine engine;
    Content::InstallPreparer();
    engine.Scenes().SetBuildList({{"Case", "scenes/Case.scene.json", {}}});
    const size_t live = ObjectTable::LiveCount();
    LogCapture log;
    engine.Scenes().LoadScene(0);
    engine.Frame(0.02f);
    ExpectOneError(log, "scenes/Case.scene.json");
    EXPECT_EQ(ObjectTable::LiveCount(), live);
}

// interfaceMissing points at an object whose Probe is no IPressable, and componentIdOfAnotherKind
// at such a Probe by its own id. In the third case the Probe sits on Inner while the root, Odd,
// has none. _probePrefab only refers to prefabs/Case and places no copy of it, so naming itself is
// no endless nesting. A case holds one fault, as the helper accepts one error.
INSTANTIATE_TEST_SUITE_P(
    Content, BuildErrors,
    ::testing::Values(
        BuildErrorCase{
            "interfaceMissing",
            R"({ "name": "Panel", "components": [ { "type": "Probe", "_pressable": "lamp" } ],
                            "children": [ { "id": "lamp", "name": "Lamp", "components": [ { "type": "Probe" } ] } ] })",
            {"object 'Panel'", "component Probe", "'_pressable'", "object 'Panel/Lamp'", "has no"}},
        BuildErrorCase{"componentIdOfAnotherKind",
                       R"({ "name": "Panel", "components": [ { "type": "Probe", "_pressable": "lampProbe" } ],
                            "children": [ { "name": "Lamp", "components": [ { "type": "Probe", "id": "lampProbe" } ] } ] })",
                       {"object 'Panel'", "'_pressable'", "'lampProbe' is not a"}},
        BuildErrorCase{"selfNamedPrefabWithoutTheComponent",
                       R"({ "name": "Odd", "children": [ { "name": "Inner",
                            "components": [ { "type": "Probe", "_probePrefab": "prefabs/Case" } ] } ] })",
                       {"object 'Odd/Inner'", "'_probePrefab'", "has no Probe on its root"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefabTest, APrefabThatContainsItselfIsAContentError) {
    Engine engine;
    // Loading already fails, before anything is instantiated. A child with the "prefab" key is a
    // nested copy, unlike the reference in _probePrefab.
    EXPECT_THROW(Assets::LoadPrefab("prefabs/Loop"), ContentError);
    EXPECT_THROW(Assets::LoadPrefab("prefabs/Missing"), ContentError);
}

}  // namespace
}  // namespace qv::test
