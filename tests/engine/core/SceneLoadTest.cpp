/*
 * Checks when a requested scene load takes effect and what the switch does to objects. The fixture
 * registers scenes whose callbacks build one recorded root object, so a test can tell which scene
 * is loaded by looking up a root name or by comparing the shared call log. Loads are requested
 * from outside a frame, from inside an update, through an operation that can be held back, and
 * from a callback that runs during another load. The final test uses a deliberately slow preparer
 * instead of build callbacks, to compare waiting for preparation with polling for it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tests/engine/core/Recorder.h"

using namespace qv;

namespace {

class SceneLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The call log lives outside the fixture, so entries left by an earlier test would break
        // the exact comparisons below.
        test::Calls().clear();
        for (const char* name : {"Boot", "Level1", "Level2"}) {
            // Build indices follow the order of these calls: Boot is 0, Level1 is 1 and Level2 is
            // 2. The tests load by these numbers, so a new scene belongs at the end.
            engine.Scenes().AddToBuildList(
                {name, "", [name](Scene& s) {
                     GameObject::Create(std::string(name) + "Root", &s)->AddComponent<test::Recorder>();
                 }});
        }
    }
    Engine engine;
};

TEST_F(SceneLoadTest, SyncLoadOutsideAFrameIsImmediateInsideAFrameAtItsEnd) {
    engine.Scenes().LoadScene(0);
    ASSERT_NE(GameObject::Find("BootRoot"), nullptr);
    struct Loader : Component {
        void OnUpdate() override {
            // The flag limits the request to one update; without it each later frame would ask for
            // the load again.
            if (!done) Engine::Instance().Scenes().LoadScene("Level1");
            done = true;
            // This lookup comes after the request in the same update, so it shows that the old
            // scene outlives the call that replaces it.
            stillThere = GameObject::Find("BootRoot") != nullptr;
        }
        bool done = false, stillThere = false;
    };
    GameObject* survivor = GameObject::Create("Survivor");
    // Without this mark the survivor would go away with Boot, and reading the loader after the
    // frame would touch a destroyed component.
    survivor->MarkDontDestroyOnLoad();
    auto* loader = survivor->AddComponent<Loader>();
    engine.Frame(0.02f);
    EXPECT_TRUE(loader->stillThere);
    EXPECT_EQ(GameObject::Find("BootRoot"), nullptr);
    EXPECT_NE(GameObject::Find("Level1Root"), nullptr);
    EXPECT_EQ(engine.Scenes().GetActiveScene()->BuildIndex(), 1);
    EXPECT_TRUE(Ref<GameObject>(survivor));
}

TEST_F(SceneLoadTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    engine.Scenes().LoadScene(0);
    auto op = engine.Scenes().LoadSceneAsync(2);
    op->SetAllowSceneActivation(false);
    // Several frames pass to show that progress stays at 0.9 and that the old scene remains in
    // place, however long permission is withheld.
    for (int i = 0; i < 5; ++i) engine.Frame(0.02f);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_NE(GameObject::Find("BootRoot"), nullptr);
    op->SetAllowSceneActivation(true);
    engine.Frame(0.02f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.f);
    EXPECT_NE(GameObject::Find("Level2Root"), nullptr);
    EXPECT_EQ(GameObject::Find("BootRoot"), nullptr);
}

TEST_F(SceneLoadTest, UnloadRunsDisableAndDestroyAndUnknownScenesAreErrors) {
    engine.Scenes().LoadScene(0);
    // Dropping Boot's own Create and Enable leaves just the switch in the log: the old root is
    // disabled and destroyed before the new one is created.
    test::Calls().clear();
    engine.Scenes().LoadScene(1);
    EXPECT_EQ(test::Calls(), (std::vector<std::string>{"BootRoot.Disable", "BootRoot.Destroy",
                                                       "Level1Root.Create", "Level1Root.Enable"}));
    LogCapture log;
    engine.Scenes().LoadScene(9);
    engine.Scenes().LoadScene("Nope");
    // The build list ends at index 2, so 7 is out of range. The failed load still returns an
    // operation, already done, so a loop polling it ends. Together with the two calls above that
    // makes three logged errors.
    auto op = engine.Scenes().LoadSceneAsync(7);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_EQ(engine.Scenes().GetActiveScene()->BuildIndex(), 1);
}

TEST_F(SceneLoadTest, ALoadAskedForWhileAnotherActivatesFollowsItOutsideAFrameToo) {
    // A scene whose object sends the game elsewhere as soon as it is enabled (as a start-up redirect
    // does): the redirect waits until the first scene is completely activated, then replaces it.
    struct Redirect : Component {
        void OnEnable() override { Engine::Instance().Scenes().LoadScene("Boot"); }
    };
    engine.Scenes().AddToBuildList({"Redirecting", "", [](Scene& s) {
                                        GameObject::Create("First", &s)->AddComponent<Redirect>();
                                        GameObject::Create("Second", &s)->AddComponent<test::Recorder>();
                                    }});
    std::vector<std::string> loaded;
    engine.Scenes().SceneLoaded.Subscribe([&](Scene* s) { loaded.push_back(s->Name()); });
    engine.Scenes().LoadScene("Redirecting");
    // Both names appear, in this order, because the first scene is announced as loaded before the
    // redirect replaces it.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Redirecting", "Boot"}));
    EXPECT_EQ(engine.Scenes().GetActiveScene()->Name(), "Boot");
    // A count of one shows that Boot replaced the redirecting scene and was not added beside it.
    EXPECT_EQ(engine.Scenes().LoadedScenes().size(), 1u);
    EXPECT_EQ(test::Calls(),
              (std::vector<std::string>{"Second.Create", "Second.Enable", "Second.Disable", "Second.Destroy",
                                        "BootRoot.Create", "BootRoot.Enable"}));
}

}  // namespace

namespace {

// Prepares slowly on the loader thread, as a big scene file would.
class SlowPreparer final : public ScenePreparer {
  public:
    std::unique_ptr<PreparedScene> Prepare(const SceneEntry&) override {
        // The delay is real time, while the frame lengths passed to the engine are simulated, so a
        // polling engine reaches the end of its first frame long before this returns.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return std::make_unique<PreparedScene>();
    }
    void Activate(PreparedScene&, Scene& scene) override { GameObject::Create("Loaded", &scene); }
};

TEST(SceneLoadWaitTest, WaitingForPreparationMakesAsyncLoadsTakeFixedFrames) {
    for (const bool wait : {true, false}) {
        SCOPED_TRACE(wait ? "waiting" : "polling");
        Engine engine;
        SlowPreparer preparer;
        engine.Scenes().SetPreparer(&preparer);
        engine.Scenes().SetWaitForPreparation(wait);
        engine.Scenes().AddToBuildList({"Big", "scenes/Big.scene.json", nullptr});
        auto op = engine.Scenes().LoadSceneAsync(0);
        op->SetAllowSceneActivation(false);
        engine.Frame(1.f / 60.f);
        // With waiting on, the first frame ends with preparation finished and progress at 0.9.
        // With polling, preparation is still running, so the comparison must be false.
        EXPECT_EQ(op->Progress() == 0.9f, wait);
        // Permission comes before the loop because the operation cannot finish without it. No
        // frame count is checked, since polling takes as many frames as fit into the real delay.
        op->SetAllowSceneActivation(true);
        while (!op->IsDone()) engine.Frame(1.f / 60.f);
        EXPECT_NE(GameObject::Find("Loaded"), nullptr);
    }
}

}  // namespace
