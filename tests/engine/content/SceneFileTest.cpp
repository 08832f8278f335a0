/*
 * Writes small JSON files into a temporary content folder, loads them as scenes through an Engine
 * and compares the resulting objects with the text. SceneFileTest supplies assets and a prefab,
 * and SceneLoads adds two scenes and the build list that names them. Each loading test creates its
 * Engine first, then calls InstallPreparer or Setup, and only then loads.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Assets.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tests/engine/content/Fixtures.h"
#include "tests/engine/content/Pump.h"
#include "tests/support/TempContent.h"

namespace qv::test {
namespace {

// Main refers to objects and components declared after it, so references can only be resolved once
// the later entries are known. Assets and prefabs are named both bare and with a prefix, and both
// forms must lead to the same object. The value of _big needs more than 32 bits, so narrowing it
// on the way would show.
const char* kEveryKind = R"({
  "objects": [
    { "id": "main", "name": "Main", "transform": { "position": [4, 0, 2], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
      "components": [ { "type": "Probe", "id": "mainProbe",
          "_flag": true, "_count": -3, "_big": 5000000000, "_speed": 1.5, "_precise": 0.25,
          "_title": "Wheat Field", "_size": [1, 2], "_offset": [1, 2, 3], "_tint": [0.1, 0.2, 0.3, 1],
          "_turn": [0, 90, 0], "_mood": "Angry",
          "_gauge": "data/Money", "_gauges": ["data/Money", "asset:data/Fancy"], "_fancy": "data/Fancy",
          "_other": "later", "_otherRef": "later", "_partner": "later", "_partnerRef": "laterProbe",
          "_anchor": "later",
          "_prefab": "prefabs/Crate", "_probePrefab": "prefab:prefabs/Crate",
          "_layout": { "rows": 2, "columns": 3, "height": 0.25 },
          "_layouts": [ { "rows": 4 }, {} ], "_numbers": [3, 1, 2] } ],
      "children": [ { "name": "Child", "active": false, "transform": { "position": [0, 1, 0] } } ] },
    { "id": "later", "name": "Later", "components": [ { "type": "Probe", "id": "laterProbe", "enabled": false } ] },
    { "name": "Nulls", "components": [ { "type": "Probe", "_gauge": null, "_partner": null, "_prefab": null } ] }
  ]
})";

class SceneFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        content.Write("data/Money.asset.json", R"({ "type": "Gauge", "_guid": "m" })");
        content.Write("data/Fancy.asset.json", R"({ "type": "FancyGauge", "_guid": "f" })");
        content.Write("prefabs/Crate.prefab.json", R"({ "root": { "name": "Crate",
                                                      "components": [ { "type": "Probe" } ] } })");
    }
    // A member rather than a local of SetUp, so that it outlives the Engine each test body
    // creates.
    TempContent content;
};

TEST_F(SceneFileTest, EveryFieldKindIsRead) {
    content.Write("scenes/Every.scene.json", kEveryKind);
    Engine engine;
    Content::InstallPreparer();
    engine.Scenes().SetBuildList({{"Every", "scenes/Every.scene.json", {}}});
    LogCapture log;
    engine.Scenes().LoadScene("Every");
    // This is also the one check on the Nulls object: null for an asset, a component reference and
    // a prefab must load without an error. The message is evaluated only on failure, so front() is
    // not called on an empty log.
    ASSERT_EQ(log.Count(LogLevel::Error), 0u) << log.Entries().front().message;

    GameObject* main = GameObject::Find("Main");
    GameObject* later = GameObject::Find("Later");
    ASSERT_TRUE(main && later);
    EXPECT_EQ(main->transform()->LocalPosition(), Vec3(4, 0, 2));
    EXPECT_NEAR(main->transform()->LocalEulerAngles().y, 90.f, 1e-3f);
    EXPECT_EQ(main->transform()->LocalScale(), Vec3(2));
    // The lookup through the parent finds the child even though the file makes it inactive.
    Transform* child = main->transform()->Find("Child");
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->gameObject()->ActiveSelf());
    EXPECT_EQ(child->LocalPosition(), Vec3(0, 1, 0));

    auto* p = main->GetComponent<Probe>();
    auto* laterProbe = later->GetComponent<Probe>();
    EXPECT_TRUE(p->_flag);
    EXPECT_EQ(p->_count, -3);
    EXPECT_EQ(p->_big, 5000000000LL);
    EXPECT_FLOAT_EQ(p->_speed, 1.5f);
    EXPECT_DOUBLE_EQ(p->_precise, 0.25);
    EXPECT_EQ(p->_title, "Wheat Field");
    EXPECT_EQ(p->_size, Vec2(1, 2));
    EXPECT_EQ(p->_offset, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(p->_tint.z, 0.3f);
    // The file gives Euler angles in degrees, while _turn holds a rotation that has to be
    // converted back, hence the tolerance.
    EXPECT_NEAR(math::ToEuler(p->_turn).y, 90.f, 1e-3f);
    EXPECT_EQ(p->_mood, Mood::Angry);
    // Loading the path again must return the very object the scene refers to, since the checks
    // below compare pointers.
    Gauge* money = Assets::Load<Gauge>("data/Money");
    EXPECT_EQ(p->_gauge, money);
    ASSERT_EQ(p->_gauges.size(), 2u);
    EXPECT_EQ(p->_gauges[0], money);
    // One was written as "asset:data/Fancy" and the other as "data/Fancy".
    EXPECT_EQ(p->_gauges[1], p->_fancy);
    EXPECT_EQ(p->_other, later);
    EXPECT_EQ(p->_otherRef.get(), later);
    EXPECT_EQ(p->_partner, laterProbe);  // a reference forwards in the file
    EXPECT_EQ(p->_partnerRef.get(), laterProbe);
    EXPECT_EQ(p->_anchor, later->transform());
    EXPECT_EQ(p->_prefab.Get(), p->_probePrefab.Get());
    EXPECT_EQ(p->_prefab.Get(), Assets::LoadPrefab("prefabs/Crate"));
    EXPECT_EQ(p->_layout.rows, 2);
    EXPECT_EQ(p->_layout.columns, 3);
    EXPECT_FLOAT_EQ(p->_layout.height, 0.25f);
    ASSERT_EQ(p->_layouts.size(), 2u);
    EXPECT_EQ(p->_layouts[0].rows, 4);
    EXPECT_EQ(p->_layouts[1].columns, 1);  // left out: the C++ default
    EXPECT_EQ(p->_numbers, (std::vector<int32_t>{3, 1, 2}));
    // The file disables this component, so its count stays at 0, while the probe on Main reaches
    // 1.
    EXPECT_FALSE(laterProbe->Enabled());
    EXPECT_EQ(laterProbe->enables, 0);
    // Objects are built and configured before anything is activated.
    EXPECT_TRUE(p->sawPartnerAtCreate);
    EXPECT_EQ(p->enables, 1);
}

class SceneLoads : public SceneFileTest {
  protected:
    void SetUp() override {
        // Has to run too: it writes data/Money, which the Field object in Level1 refers to.
        SceneFileTest::SetUp();
        content.Write("build.json", R"({ "scenes": [ { "name": "Boot", "path": "scenes/Boot.scene.json" },
                                                     "scenes/Level1.scene.json" ] })");
        // One object is marked to survive a scene change and one is not, so each test can tell the
        // two cases apart.
        content.Write("scenes/Boot.scene.json", R"({ "objects": [
            { "name": "Keeper", "dontDestroyOnLoad": true, "components": [ { "type": "Probe" } ] },
            { "name": "BootOnly", "components": [ { "type": "Probe" } ] } ] })");
        content.Write("scenes/Level1.scene.json", R"({ "objects": [
            { "name": "Field", "components": [ { "type": "Probe", "_gauge": "data/Money" } ] } ] })");
    }
};

TEST_F(SceneLoads, BuildListComesFromBuildJson) {
    Engine engine;
    Content::Setup();
    ASSERT_EQ(engine.Scenes().SceneCountInBuildSettings(), 2);
    EXPECT_EQ(engine.Scenes().Entry(0)->name, "Boot");
    // This entry is a bare path in build.json, so its name comes from the file:
    // scenes/Level1.scene.json gives Level1.
    EXPECT_EQ(engine.Scenes().Entry(1)->name, "Level1");
    EXPECT_EQ(engine.Scenes().BuildIndexOf("Level1"), 1);
}

TEST_F(SceneLoads, SynchronousLoadKeepsSurvivors) {
    Engine engine;
    Content::Setup();
    engine.Scenes().LoadScene(0);
    GameObject* keeper = GameObject::Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    EXPECT_TRUE(keeper->DontDestroyOnLoad());
    // A Ref tests false once its object is destroyed, so it can still be asked after the scene
    // change, when a raw pointer would dangle.
    Ref<GameObject> bootOnly(GameObject::Find("BootOnly"));
    ASSERT_TRUE(bootOnly);

    engine.Scenes().LoadScene(1);
    engine.Frame(0.02f);
    EXPECT_EQ(engine.Scenes().GetActiveScene()->Name(), "Level1");
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    // Still 1: the survivor is carried over as it is and not enabled a second time.
    EXPECT_EQ(keeper->GetComponent<Probe>()->enables, 1);
    EXPECT_FALSE(bootOnly);
    ASSERT_NE(GameObject::Find("Field"), nullptr);
    EXPECT_EQ(GameObject::Find("Field")->GetComponent<Probe>()->_gauge, Assets::Load<Gauge>("data/Money"));
}

TEST_F(SceneLoads, AsynchronousLoadHoldsActivationAtNinetyPercent) {
    Engine engine;
    Content::Setup();
    engine.Scenes().LoadScene(0);
    // Taken once Boot is loaded, so any object made while Level1 is being prepared would raise the
    // count compared below.
    const size_t liveBefore = ObjectTable::LiveCount();

    auto op = engine.Scenes().LoadSceneAsync("Level1");
    // Set before the first frame runs; otherwise the operation could go straight on to activation
    // when preparation ends.
    op->SetAllowSceneActivation(false);
    ASSERT_TRUE(PumpUntil(engine, [&] { return op->Progress() >= 0.9f; }));
    // Further frames show that a held operation stays at 0.9 and leaves the old scene active,
    // rather than just passing through that state.
    for (int i = 0; i < 5; ++i) engine.Frame(0.02f);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(engine.Scenes().GetActiveScene()->Name(), "Boot");
    EXPECT_NE(GameObject::Find("BootOnly"), nullptr);
    EXPECT_EQ(ObjectTable::LiveCount(), liveBefore);  // preparation made no engine objects

    op->SetAllowSceneActivation(true);
    // A single frame is enough from here, because preparation is complete and only activation is
    // left.
    engine.Frame(0.02f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Error().empty());
    EXPECT_FLOAT_EQ(op->Progress(), 1.f);
    EXPECT_EQ(engine.Scenes().GetActiveScene()->Name(), "Level1");
    EXPECT_NE(GameObject::Find("Field"), nullptr);
    EXPECT_EQ(GameObject::Find("BootOnly"), nullptr);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
}

// Without a loader thread (the web) the scene is prepared on the main thread, but not in the frame that
// asked for it: that frame's loading screen is drawn first. Then it goes on as with a thread.
TEST_F(SceneLoads, WithoutALoaderThreadTheSceneIsPreparedInTheNextFrame) {
    Engine engine;
    Content::Setup();
    engine.Scenes().SetLoaderThread(false);
    engine.Scenes().LoadScene(0);
    engine.Frame(0.02f);

    std::shared_ptr<AsyncOperation> op;
    // Makes the request from inside an update, in the middle of a frame, which a call from the
    // test body between frames could not reproduce.
    struct Asker : Component {
        std::function<void()> ask;
        void OnUpdate() override {
            // The function is emptied before it is called, so the request is made once. Asker sits
            // on Keeper, which survives the change, and would otherwise ask for Level1 again in
            // every frame.
            if (ask) std::exchange(ask, nullptr)();
        }
    };
    GameObject::Find("Keeper")->AddComponent<Asker>()->ask = [&] {
        op = engine.Scenes().LoadSceneAsync("Level1");
        op->SetAllowSceneActivation(false);
    };
    engine.Frame(0.02f);
    ASSERT_NE(op, nullptr);
    EXPECT_FLOAT_EQ(op->Progress(), 0.f) << "nothing prepared in the frame that asked";
    // No PumpUntil is needed: without the thread, preparation happens inside Frame, so its timing
    // is exact.
    engine.Frame(0.02f);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f) << "prepared in the next one, on this thread";
    EXPECT_EQ(engine.Scenes().GetActiveScene()->Name(), "Boot");
    op->SetAllowSceneActivation(true);
    engine.Frame(0.02f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(engine.Scenes().GetActiveScene()->Name(), "Level1");
    EXPECT_NE(GameObject::Find("Field"), nullptr);
}

TEST_F(SceneLoads, BadBuildListsAreContentErrors) {
    Engine engine;
    // Replaces the list from SetUp. No file exists for Gone, and that is already refused when the
    // list is read, not first when the scene is loaded.
    content.Write("build.json", R"({ "scenes": [ "scenes/Boot.scene.json", "scenes/Gone.scene.json" ] })");
    EXPECT_THROW(Content::ReadBuildList(), ContentError);
    // Neither entry gives a name, so both derive Boot from the same path.
    content.Write("build.json",
                  R"({ "scenes": [ "scenes/Boot.scene.json", { "path": "scenes/Boot.scene.json" } ] })");
    EXPECT_THROW(Content::ReadBuildList(), ContentError);  // duplicate name
}

}  // namespace
}  // namespace qv::test
