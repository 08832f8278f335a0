#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "gameplay/booting/AutoBootSceneLoader.h"
#include "gameplay/booting/FrameRateUnlocker.h"

using namespace qv;

namespace {

TEST(FrameRateUnlocker, SetsTheTargetFrameRateWhenCreated) {
    Engine engine;
    engine.Scenes().CreateScene("Boot", 0);
    Application::SetTargetFrameRate(-1);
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
    GameObject* root = GameObject::Find("BootRoot");
    AutoBootSceneLoader::LoadLoadingScene();
    EXPECT_EQ(GameObject::Find("BootRoot"), root);  // not reloaded
}

}  // namespace
