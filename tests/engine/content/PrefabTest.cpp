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
    EXPECT_EQ(Assets::LoadPrefab("prefab:prefabs/Worker.prefab.json"), prefab);

    GameObject* a = prefab->Instantiate();
    GameObject* b = prefab->Instantiate(Vec3(5, 0, 0), math::FromEuler({0, 90, 0}));
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);
    for (GameObject* root : {a, b}) {
        auto* rootProbe = root->GetComponent<Probe>();
        GameObject* hand = root->transform()->Find("Hand")->gameObject();
        auto* handProbe = hand->GetComponent<Probe>();
        EXPECT_EQ(rootProbe->_partner, handProbe);
        EXPECT_EQ(handProbe->_partner, rootProbe);
        EXPECT_EQ(handProbe->_other, root);
        EXPECT_EQ(rootProbe->_gauge, Assets::Load<Gauge>("data/Money"));  // assets are shared
        // OnCreate/OnEnable ran at once, with the tree complete.
        EXPECT_TRUE(rootProbe->Created());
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
    EXPECT_EQ(w->transform()->Position(), Vec3(10, 0, 1));
}

TEST_F(PrefabTest, AnInactiveTemplateWaitsForActivation) {
    Engine engine;
    engine.Scenes().CreateScene("Play");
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
    EXPECT_EQ(w->transform()->LocalPosition(), Vec3(3, 0, 0));
    EXPECT_NE(w->transform()->Find("Hat"), nullptr);
    EXPECT_NE(w->transform()->Find("Hand"), nullptr);
    std::vector<Probe*> probes;
    w->GetComponents(probes);
    ASSERT_EQ(probes.size(), 1u);  // the override set a field of the template's probe
    EXPECT_EQ(probes[0]->_count, 8);
    EXPECT_NE(probes[0]->_partner, nullptr);
    auto* boss = GameObject::Find("Boss")->GetComponent<Probe>();
    EXPECT_EQ(boss->_partner, probes[0]);
    EXPECT_EQ(boss->_other, w);
    Probe* spawned = boss->_probePrefab.Instantiate();
    ASSERT_NE(spawned, nullptr);
    EXPECT_NE(spawned, probes[0]);
    EXPECT_EQ(spawned->gameObject()->Name(), "Worker");
}

TEST_F(PrefabTest, APrefabThatContainsItselfIsAContentError) {
    Engine engine;
    EXPECT_THROW(Assets::LoadPrefab("prefabs/Loop"), ContentError);
    EXPECT_THROW(Assets::LoadPrefab("prefabs/Missing"), ContentError);
}

}  // namespace
}  // namespace qv::test
