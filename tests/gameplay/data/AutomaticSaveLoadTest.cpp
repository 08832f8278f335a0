#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FileUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "gameplay/data/AutomaticSaveLoad.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/data/SaveData.h"
#include "gameplay/data/SaveFileReader.h"
#include "gameplay/data/SaveManager.h"
#include "gameplay/data/UniqueIntListVariable.h"

using namespace qv;
namespace fs = std::filesystem;

namespace {

class AutomaticSaveLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qv-autosave-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        Application::SetPersistentDataPath(dir.string());
        money.SetGuid("money-guid");
        money.SetInitialValue(5);
        manager.SetSaveables({&money});
        manager.OnEnable();
        manager.RestoreCompleted.Subscribe([this] { ++restores; });
        engine.Scenes().AddToBuildList(
            {"Boot", "", [this](Scene& s) {
                 auto* c = GameObject::Create("Saver", &s)->AddComponent<AutomaticSaveLoad>();
                 c->SetSaveManager(&manager);
                 c->SetSaveAutomatically(saveAutomatically);
             }});
        engine.Scenes().AddToBuildList({"Level1", "", [](Scene& s) { GameObject::Create("Level", &s); }});
    }
    void TearDown() override {
        manager.WaitForBackgroundSaves();
        fs::remove_all(dir);
    }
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

// The value in the file on disk once the background saves are done; -1 without a file.
int32_t SavedMoney(SaveManager& manager) {
    manager.WaitForBackgroundSaves();
    const std::optional<std::string> text = file::ReadAll(manager.SavePath());
    if (!text) return -1;
    const SaveData saved = SaveFileReader::Read(*text);
    const SaveState* s = saved.Saves.Find("money-guid");
    return s && s->AsInt() ? *s->AsInt() : -1;
}

class AutosaveTest : public AutomaticSaveLoadTest {
  protected:
    static constexpr float kDt = 1.f / 60.f;
    void Boot() {
        engine.Scenes().LoadScene(0);
        engine.Frame(kDt);
        engine.Scenes().LoadScene(1);
        engine.Frame(kDt);
    }
    // Frames until the file holds the value, at most seconds long; the seconds it took, or -1.
    double SecondsUntilSaved(int32_t value, double seconds) {
        for (int frame = 0; frame <= static_cast<int>(seconds / kDt); ++frame) {
            if (SavedMoney(manager) == value) return frame * kDt;
            engine.Frame(kDt);
        }
        return -1;
    }
};

// A change that matters is on disk within the frame after it; others once the values are still, and at
// the latest after the longest delay while they keep changing; nothing is written while nothing changes.
TEST_F(AutosaveTest, ChangesAreWrittenWhileTheGamePlays) {
    Boot();
    EXPECT_FALSE(SaveExists()) << "nothing changed yet";

    money.SetSaveAtOnce(true);
    money.SetRuntimeValue(10);
    EXPECT_LE(SecondsUntilSaved(10, 0.1), kDt + 1e-6);

    money.SetSaveAtOnce(false);
    money.SetRuntimeValue(11);
    const double quiet = SecondsUntilSaved(11, 2.0);
    EXPECT_GE(quiet, 0.45);
    EXPECT_LE(quiet, 0.55);

    // A sale every 0.2 s for a minute: the values never settle, yet the file is at most 30 s behind.
    int32_t value = 100;
    double longestBehind = 0, behindSince = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        if (frame % 12 == 0) money.SetRuntimeValue(++value);
        engine.Frame(kDt);
        if (frame % 30 == 0) {
            const double now = frame * kDt;
            if (SavedMoney(manager) >= value - 1) behindSince = now;
            longestBehind = std::max(longestBehind, now - behindSince);
        }
    }
    EXPECT_GT(longestBehind, 20.0);
    EXPECT_LE(longestBehind, 30.5);

    const uint64_t files = manager.FilesWritten();
    engine.RunFrames(600, kDt);
    EXPECT_LE(manager.FilesWritten(), files + 1) << "the last sales, then nothing more";
}

TEST_F(AutosaveTest, AHundredPurchasesInASecondWriteAFewFiles) {
    Boot();
    money.SetSaveAtOnce(true);
    const uint64_t before = manager.FilesWritten();
    for (int frame = 0; frame < 60; ++frame) {
        for (int i = 0; i < (frame % 3 == 0 ? 3 : 1); ++i) money.SetRuntimeValue(money.RuntimeValue() + 1);
        engine.Frame(kDt);
        manager.WaitForBackgroundSaves();  // a disk that keeps up: every write asked for is a file
    }
    ASSERT_EQ(money.RuntimeValue(), 5 + 100);
    engine.RunFrames(30, kDt);
    EXPECT_EQ(SavedMoney(manager), 105) << "the last purchase is saved too";
    const uint64_t files = manager.FilesWritten() - before;
    EXPECT_GE(files, 2u);
    EXPECT_LE(files, 6u) << "writes are a quarter of a second apart at least";
}

// A pause still writes at once and in full, after a background save under way; what it wrote is not
// written again.
TEST_F(AutosaveTest, APauseWritesAtOnceAndSettlesWhatWasPending) {
    Boot();
    money.SetRuntimeValue(20);
    engine.Frame(kDt);
    engine.NotifyPause(true);
    EXPECT_EQ(*SaveFileReader::Read(*file::ReadAll(manager.SavePath())).Saves.Find("money-guid")->AsInt(),
              20);
    const uint64_t files = manager.FilesWritten();
    engine.RunFrames(120, kDt);
    EXPECT_EQ(manager.FilesWritten(), files);
}

TEST_F(AutosaveTest, WithoutAutomaticSavingNothingIsWrittenWhileTheGamePlays) {
    saveAutomatically = false;
    Boot();
    money.SetSaveAtOnce(true);
    money.SetRuntimeValue(30);
    engine.RunFrames(120, kDt);
    manager.WaitForBackgroundSaves();
    EXPECT_FALSE(SaveExists());
}

// A value repaired on the way in is written back at once, so the next start finds it whole; the file as
// it was read is kept aside.
TEST_F(AutosaveTest, ARepairedValueIsWrittenBackOnce) {
    money.SetMinimum(0);
    manager.RestoreAll();
    money.SetRuntimeValue(-40);
    ASSERT_TRUE(manager.SaveAll());
    const std::string bad = *file::ReadAll(manager.SavePath());
    Boot();
    EXPECT_EQ(money.RuntimeValue(), 0);
    EXPECT_EQ(SavedMoney(manager), 0);
    EXPECT_EQ(file::ReadAll(manager.SavePath() + ".corrupt-1"), bad);
    const uint64_t files = manager.FilesWritten();
    engine.RunFrames(120, kDt);
    EXPECT_EQ(manager.FilesWritten(), files);
}

// A list repaired after the restore (its lookup loaded later, with a level) is saved at once, and the
// file as read is kept aside once, since the names it held may be a newer version's.
TEST_F(AutosaveTest, ARepairAfterTheRestoreKeepsTheFileAsReadAside) {
    UniqueIntListVariable tools;
    tools.SetGuid("tools-guid");
    manager.SetSaveables({&money, &tools});
    manager.RestoreAll();
    tools.SetRuntimeValue(std::make_shared<IntList>(IntList{0, 7, 8}));
    ASSERT_TRUE(manager.SaveAll());
    const std::string asRead = *file::ReadAll(manager.SavePath());
    Boot();
    engine.RunFrames(60, kDt);
    manager.WaitForBackgroundSaves();
    const uint64_t files = manager.FilesWritten();
    EXPECT_EQ(files, 1u) << "nothing changed since the restore";
    tools.RemoveElementsWhere([](int32_t i) { return i > 3; });
    engine.Frame(kDt);
    manager.WaitForBackgroundSaves();
    EXPECT_EQ(manager.FilesWritten(), files + 1) << "a repair is saved at once";
    EXPECT_EQ(file::ReadAll(manager.SavePath() + ".corrupt-1"), asRead);
    tools.RemoveElementsWhere([](int32_t i) { return i == 0; });
    engine.Frame(kDt);
    EXPECT_FALSE(fs::exists(manager.SavePath() + ".corrupt-2")) << "one copy is enough";
}

}  // namespace
