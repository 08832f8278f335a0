/*
 * Checks three small components that steer start-up and scene changes: one sets the frame rate,
 * one brings the game to the boot scene and one reloads a level on a key press. The scenes are
 * built in code by the build list's callbacks, so what was loaded shows in the root objects found
 * or in a count of callback runs. Build indices follow the order in which scenes are added.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "gameplay/booting/AutoBootSceneLoader.h"
#include "gameplay/booting/FrameRateUnlocker.h"
#include "gameplay/experimental/SceneRestart.h"

using namespace qv;

namespace {

TEST(FrameRateUnlocker, SetsTheTargetFrameRateWhenCreated) {
    Engine engine;
    engine.Scenes().CreateScene("Boot", 0);
    // A value that the component does not set, so the change on activation can be told apart. The
    // setting is static and outlives the engine, so the test puts it back at the end.
    Application::SetTargetFrameRate(-1);
    // While the object is inactive the component does not apply its rate, which leaves time to
    // replace the default 60 with 30.
    GameObject* go = GameObject::CreateInactive("Unlocker");
    auto* unlocker = go->AddComponent<FrameRateUnlocker>();
    EXPECT_EQ(unlocker->TargetFrameRate(), 60);
    unlocker->SetTargetFrameRate(30);
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    go->SetActive(true);
    EXPECT_EQ(Application::TargetFrameRate(), 30);
    Application::SetTargetFrameRate(-1);
}

class AutoBootSceneLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The callbacks keep the name pointer after the loop ends; that works because string
        // literals live as long as the program.
        for (const char* name : {"Boot", "Level1", "Level2"})
            engine.Scenes().AddToBuildList(
                {name, "", [name](Scene& s) { GameObject::Create(std::string(name) + "Root", &s); }});
    }
    int ActiveIndex() { return engine.Scenes().GetActiveScene()->BuildIndex(); }
    Engine engine;
};

TEST_F(AutoBootSceneLoaderTest, SwitchesToTheBootSceneFromAnyOtherScene) {
    engine.Scenes().LoadScene(2);
    AutoBootSceneLoader::LoadLoadingScene();
    EXPECT_EQ(ActiveIndex(), 0);
    EXPECT_NE(GameObject::Find("BootRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("Level2Root"), nullptr);
}

TEST_F(AutoBootSceneLoaderTest, LeavesTheBootSceneAloneAndLoadsItWhenNothingIsLoaded) {
    AutoBootSceneLoader::LoadLoadingScene();
    ASSERT_NE(engine.Scenes().GetActiveScene(), nullptr);
    EXPECT_EQ(ActiveIndex(), 0);
    // The same address after the second call shows that the scene was left in place.
    GameObject* root = GameObject::Find("BootRoot");
    AutoBootSceneLoader::LoadLoadingScene();
    EXPECT_EQ(GameObject::Find("BootRoot"), root);  // not reloaded
}

}  // namespace

namespace {

TEST(SceneRestart, TheSpaceKeyReloadsLevelOne) {
    Engine engine;
    int loads[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        engine.Scenes().AddToBuildList({"Scene" + std::to_string(i), "", [&loads, i](Scene& s) {
                                            ++loads[i];
                                            // Every scene carries the component, so the key also
                                            // works in level one after the first reload.
                                            GameObject::Create("Restart", &s)->AddComponent<SceneRestart>();
                                        }});
    auto script = std::make_unique<ScriptedInput>();
    script->Tap(0.1, Key::R);
    script->Tap(0.2, Key::Space);
    script->Tap(0.4, Key::Space);
    engine.Service<InputState>().SetSource(std::move(script));
    engine.Scenes().LoadScene(2);
    // Eight frames reach 0.16 s: past the R key at 0.1 s, before the first space at 0.2 s. The
    // later runs end at 0.30 s and 0.60 s, so each takes in exactly one more space.
    engine.RunFrames(8, 0.02f);
    EXPECT_EQ(loads[1], 0);  // other keys do nothing
    engine.RunFrames(7, 0.02f);
    EXPECT_EQ(engine.Scenes().GetActiveScene()->BuildIndex(), 1);
    EXPECT_EQ(loads[1], 1);
    engine.RunFrames(15, 0.02f);
    EXPECT_EQ(loads[1], 2);
    EXPECT_EQ(loads[2], 1);
}

}  // namespace
