/*
 * Checks when the component reads and writes the save file: it restores on the first frame after
 * the boot scene loads, and saves on pause and on quit. Scene callbacks create the component and
 * hand it a SaveManager owned by the test, while one IntVariable stands for the player's data. The
 * order of load, frame and notification matters throughout, since a notification before the first
 * frame comes before the restore and must not write.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FileUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "gameplay/data/AutomaticSaveLoad.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/data/SaveManager.h"

using namespace qv;
namespace fs = std::filesystem;

namespace {

class AutomaticSaveLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("qv-autosave-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        Application::SetPersistentDataPath(dir.string());
        money.SetGuid("money-guid");
        money.SetInitialValue(5);
        manager.SetSaveables({&money});
        // Called by hand because the manager is a plain member of the fixture.
        manager.OnEnable();
        manager.RestoreCompleted.Subscribe([this] { ++restores; });
        engine.Scenes().AddToBuildList(
            {"Boot", "", [this](Scene& s) {
                 auto* c = GameObject::Create("Saver", &s)->AddComponent<AutomaticSaveLoad>();
                 c->SetSaveManager(&manager);
                 // Read when the scene is built, not in SetUp, so a test can still change the flag
                 // before it loads the scene.
                 c->SetSaveAutomatically(saveAutomatically);
             }});
        engine.Scenes().AddToBuildList({"Level1", "", [](Scene& s) { GameObject::Create("Level", &s); }});
    }
    void TearDown() override { fs::remove_all(dir); }
    bool SaveExists() const { return fs::exists(manager.SavePath()); }

    fs::path dir;
    IntVariable money;
    SaveManager manager;
    bool saveAutomatically = true;
    int restores = 0;
    // Declared last and therefore destroyed first, while the manager that the scene's component
    // points to still exists.
    Engine engine;
};

TEST_F(AutomaticSaveLoadTest, RestoresOnTheFirstFrameAndSurvivesSceneLoads) {
    engine.Scenes().LoadScene(0);
    // Loading alone does not restore; the first frame does.
    EXPECT_EQ(restores, 0);
    engine.Frame(0.02f);
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(money.RuntimeValue(), 5);
    engine.Scenes().LoadScene(1);
    engine.RunFrames(3, 0.02f);
    EXPECT_EQ(restores, 1);
    // The object outlives the boot scene, which is what lets later pauses and quits save. It also
    // must not restore again, as that would overwrite values changed during play.
    EXPECT_NE(GameObject::Find("Saver"), nullptr);
    EXPECT_FALSE(SaveExists());
}

TEST_F(AutomaticSaveLoadTest, PauseAndQuitWriteTheFileResumeDoesNot) {
    engine.Scenes().LoadScene(0);
    engine.Frame(0.02f);
    engine.Scenes().LoadScene(1);
    money.SetRuntimeValue(40);
    engine.NotifyPause(true);
    ASSERT_TRUE(SaveExists());
    EXPECT_NE(file::ReadAll(manager.SavePath())->find("40"), std::string::npos);

    // Removed so that a write on resume would bring the file back and be seen.
    fs::remove(manager.SavePath());
    engine.NotifyPause(false);
    EXPECT_FALSE(SaveExists());

    // A new value, so the text found below can only come from the quit.
    money.SetRuntimeValue(41);
    engine.NotifyQuit();
    ASSERT_TRUE(SaveExists());
    EXPECT_NE(file::ReadAll(manager.SavePath())->find("41"), std::string::npos);
}

// A quit or a focus loss before the boot scene's first frame (the window closed, a terminate signal, the
// player switching away during start-up) comes before the restore: the file keeps the player's values.
TEST_F(AutomaticSaveLoadTest, APauseOrQuitBeforeTheRestoreLeavesTheFile) {
    manager.RestoreAll();
    money.SetRuntimeValue(3000);
    ASSERT_TRUE(manager.SaveAll());
    const std::string before = *file::ReadAll(manager.SavePath());
    // A second manager stands for the next start: it shares the variable and the save file but has
    // not restored yet.
    SaveManager restarted;
    restarted.SetSaveables({&money});
    restarted.OnEnable();
    money.SetRuntimeValue(0);  // as a fresh start holds it before the restore
    engine.Scenes().AddToBuildList(
        {"Boot2", "", [&](Scene& s) {
             auto* c = GameObject::Create("Saver", &s)->AddComponent<AutomaticSaveLoad>();
             c->SetSaveManager(&restarted);
         }});
    // Index 2, after the two scenes added in SetUp.
    engine.Scenes().LoadScene(2);
    engine.NotifyPause(true);
    engine.NotifyPause(false);
    engine.NotifyQuit();
    EXPECT_EQ(*file::ReadAll(manager.SavePath()), before);
    engine.Frame(0.02f);
    EXPECT_EQ(money.RuntimeValue(), 3000);
    // Saving is allowed after the restore, and as the value is 3000 again the file comes out
    // identical.
    engine.NotifyQuit();
    EXPECT_EQ(*file::ReadAll(manager.SavePath()), before);
}

TEST_F(AutomaticSaveLoadTest, WithoutAutomaticSavingTheFileIsReadButNeverWritten) {
    manager.RestoreAll();
    money.SetRuntimeValue(77);
    ASSERT_TRUE(manager.SaveAll());
    const std::string before = *file::ReadAll(manager.SavePath());
    saveAutomatically = false;
    engine.Scenes().LoadScene(0);
    engine.Frame(0.02f);
    EXPECT_EQ(money.RuntimeValue(), 77);
    // Differs from the 77 in the file, so a write by either notification would change the text.
    money.SetRuntimeValue(78);
    engine.NotifyPause(true);
    engine.NotifyQuit();
    EXPECT_EQ(*file::ReadAll(manager.SavePath()), before);
}

}  // namespace
