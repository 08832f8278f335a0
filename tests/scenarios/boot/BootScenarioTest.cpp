// Headless boot of the game on a real engine: the boot scene (built in code here) restores the save,
// loads the saved level in the background behind the progress bar and activates it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <map>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/FileUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIImage.h"
#include "gameplay/booting/AutoBootSceneLoader.h"
#include "gameplay/booting/FrameRateUnlocker.h"
#include "gameplay/booting/GameBooter.h"
#include "gameplay/booting/LoadingScreenTween.h"
#include "gameplay/data/AutomaticSaveLoad.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/data/SaveFileReader.h"
#include "gameplay/data/SaveManager.h"
#include "gameplay/data/UniqueIntListVariable.h"

using namespace qv;
namespace fs = std::filesystem;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kLevels = 3;

// Counts the frames that ran in each level scene.
struct LevelProbe : Component {
    std::map<std::string, int>* starts = nullptr;
    void OnStart() override { ++(*starts)[gameObject()->GetScene()->Name()]; }
};

// What the boot scene showed each frame, seen before the frame's scene activation.
struct BarWatcher : Component {
    std::vector<float>* fills = nullptr;
    UIImage* bar = nullptr;
    void OnLateUpdate() override { fills->push_back(bar->FillAmount()); }
};

// Level scenes come from a "file" whose preparation waits until the test opens the gate.
class GatedPreparer : public ScenePreparer {
  public:
    explicit GatedPreparer(std::shared_future<void> gate) : _gate(std::move(gate)) {}
    std::unique_ptr<PreparedScene> Prepare(const SceneEntry&) override {
        _gate.wait();
        return std::make_unique<PreparedScene>();
    }
    void Activate(PreparedScene&, Scene& scene) override { build(scene); }
    std::function<void(Scene&)> build;

  private:
    std::shared_future<void> _gate;
};

class BootScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        static int counter = 0;
        dir = fs::temp_directory_path() /
              ("qv-boot-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir);
        Application::SetPersistentDataPath(dir.string());
        money = Assets::Create<IntVariable>();
        money->SetGuid("money-guid");
        money->SetInitialValue(100);
        level = Assets::Create<IntVariable>();
        level->SetGuid("level-guid");
        level->SetName("CurrentLevel");
        tools = Assets::Create<UniqueIntListVariable>();
        tools->SetGuid("tools-guid");
        manager = Assets::Create<SaveManager>();
        manager->SetSaveables({money, level, tools});

        engine.Scenes().AddToBuildList({"Boot", "", [this](Scene& s) { BuildBoot(s); }});
        for (int i = 1; i <= kLevels; ++i)
            engine.Scenes().AddToBuildList(
                {"Level" + std::to_string(i), "", [this](Scene& s) { BuildLevel(s); }});
    }
    void TearDown() override {
        gate.set_value();
        engine.Scenes().UnloadAll();
        manager->WaitForBackgroundSaves();
        fs::remove_all(dir);
    }

    // Built inactive and configured before activation, as the scene loader does.
    void BuildBoot(Scene& s) {
        GameObject* saver = GameObject::CreateInactive("SaveManager", &s);
        if (withSaver) saver->AddComponent<AutomaticSaveLoad>()->SetSaveManager(manager);
        saver->AddComponent<FrameRateUnlocker>();
        GameObject* barObject = GameObject::CreateInactive("ProgressBar", &s);
        auto* bar = barObject->AddComponent<UIImage>();
        bar->SetFillMethod(FillMethod::Horizontal);
        bar->SetFillAmount(0);
        auto* watcher = barObject->AddComponent<BarWatcher>();
        watcher->fills = &fills;
        watcher->bar = bar;
        GameObject* booterObject = GameObject::CreateInactive("GameBooter", &s);
        auto* booter = booterObject->AddComponent<GameBooter>();
        booter->SetCurrentLevel(level);
        booter->SetProgressBarImage(bar);
        GameObject* graphic = GameObject::CreateInactive("LoadingGraphic", &s);
        graphic->AddComponent<LoadingScreenTween>();
        for (GameObject* go : {saver, barObject, booterObject, graphic}) go->SetActive(true);
    }
    void BuildLevel(Scene& s) {
        GameObject::Create("Town", &s)->AddComponent<LevelProbe>()->starts = &starts;
    }

    // Level scenes load through the gated preparer instead of their build functions.
    void GateLevels() {
        preparer = std::make_unique<GatedPreparer>(gate.get_future().share());
        preparer->build = [this](Scene& s) { BuildLevel(s); };
        std::vector<SceneEntry> entries{{"Boot", "", [this](Scene& s) { BuildBoot(s); }}};
        for (int i = 1; i <= kLevels; ++i)
            entries.push_back({"Level" + std::to_string(i), "level.scene.json", {}});
        engine.Scenes().SetBuildList(std::move(entries));
        engine.Scenes().SetPreparer(preparer.get());
    }

    void WriteSave(int32_t savedLevel) {
        manager->RestoreAll();
        level->SetRuntimeValue(savedLevel);
        money->SetRuntimeValue(7);
        tools->SetRuntimeValue(std::make_shared<IntList>(IntList{1}));
        ASSERT_TRUE(manager->SaveAll());
        level->SetRuntimeValue(-100);
        money->SetRuntimeValue(-100);
    }

    int ActiveIndex() {
        const Scene* s = engine.Scenes().GetActiveScene();
        return s ? s->BuildIndex() : -1;
    }
    // Frames until a level scene is active; -1 if none within two seconds.
    int BootToLevel() {
        for (int frame = 0; frame < 120; ++frame) {
            engine.Frame(kDt);
            if (ActiveIndex() > 0) return ActiveIndex();
        }
        return -1;
    }
    std::string SaveText() { return file::ReadAll(manager->SavePath()).value_or(""); }

    fs::path dir;
    bool withSaver = true;  // off: nothing in the boot scene restores the save
    std::map<std::string, int> starts;
    std::vector<float> fills;
    std::promise<void> gate;
    std::unique_ptr<GatedPreparer> preparer;
    Engine engine;
    IntVariable* money = nullptr;
    IntVariable* level = nullptr;
    UniqueIntListVariable* tools = nullptr;
    SaveManager* manager = nullptr;
};

TEST_F(BootScenario, FirstStartOpensLevelOneAndSavesItOnPause) {
    Application::SetTargetFrameRate(-1);
    engine.Scenes().LoadScene(0);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    EXPECT_EQ(BootToLevel(), 1);
    EXPECT_EQ(level->RuntimeValue(), 1);
    EXPECT_EQ(money->RuntimeValue(), 100);
    EXPECT_EQ(GameObject::Find("GameBooter"), nullptr);
    EXPECT_EQ(GameObject::Find("LoadingGraphic"), nullptr);
    ASSERT_NE(GameObject::Find("SaveManager"), nullptr);  // kept for the pause and quit notifications
    EXPECT_FALSE(fs::exists(manager->SavePath()));

    engine.RunFrames(10, kDt);
    EXPECT_EQ(starts["Level1"], 1);
    engine.NotifyPause(true);
    const SaveData saved = SaveFileReader::Read(SaveText());
    ASSERT_NE(saved.Saves.Find("level-guid"), nullptr);
    EXPECT_EQ(*saved.Saves.Find("level-guid")->AsInt(), 1);
    EXPECT_EQ(*saved.Saves.Find("money-guid")->AsInt(), 100);
    Application::SetTargetFrameRate(-1);
}

TEST_F(BootScenario, ASavedLevelOfThreeOpensSceneThree) {
    WriteSave(3);
    engine.Scenes().LoadScene(0);
    EXPECT_EQ(BootToLevel(), 3);
    EXPECT_EQ(level->RuntimeValue(), 3);
    EXPECT_EQ(money->RuntimeValue(), 7);
    EXPECT_EQ(*tools->RuntimeValue(), IntList{1});
    engine.Frame(kDt);
    EXPECT_EQ(starts, (std::map<std::string, int>{{"Level3", 1}}));
}

TEST_F(BootScenario, TheBarShowsTheProgressAndTheLevelActivatesAtNinetyPercent) {
    GateLevels();
    engine.Scenes().LoadScene(0);
    engine.RunFrames(30, kDt);  // the level file is still being read
    EXPECT_EQ(ActiveIndex(), 0);
    ASSERT_FALSE(fills.empty());
    for (float f : fills) EXPECT_EQ(f, 0.f);

    gate.set_value();
    gate = std::promise<void>();  // TearDown opens a fresh one
    const size_t before = fills.size();
    for (int i = 0; i < 600 && ActiveIndex() == 0; ++i) {
        engine.Frame(kDt);
        if (ActiveIndex() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(ActiveIndex(), 1);
    // The last frame of the boot scene showed 0.9 and activated; before it the bar showed no more.
    ASSERT_GT(fills.size(), before);
    EXPECT_FLOAT_EQ(fills.back(), 0.9f);
    for (size_t i = 0; i + 1 < fills.size(); ++i) EXPECT_EQ(fills[i], 0.f) << i;
}

TEST_F(BootScenario, StartingInAnotherSceneSwitchesToTheBootSceneBeforeAnyFrame) {
    engine.Scenes().LoadScene(2);
    AutoBootSceneLoader::LoadLoadingScene();
    EXPECT_EQ(ActiveIndex(), 0);
    EXPECT_EQ(BootToLevel(), 1);
    engine.Frame(kDt);
    EXPECT_EQ(starts, (std::map<std::string, int>{{"Level1", 1}}));
}

TEST_F(BootScenario, AnUnreadableSaveDoesNotHoldTheLoadingScreen) {
    ASSERT_TRUE(file::WriteAtomic(manager->SavePath(), "{\"truncated\": "));
    LogCapture log;
    engine.Scenes().LoadScene(0);
    EXPECT_EQ(BootToLevel(), 1);
    EXPECT_TRUE(log.Contains("could not be read"));
    EXPECT_TRUE(fs::exists(manager->SavePath() + ".corrupt-1"));
    EXPECT_EQ(money->RuntimeValue(), 100);
}

// The booter holds the level back until the current level has been restored, however long that takes
// and whoever restores it; until then the loading screen stays up with an empty bar.
TEST_F(BootScenario, TheLevelWaitsForTheRestoreOfTheCurrentLevel) {
    WriteSave(2);
    withSaver = false;
    engine.Scenes().LoadScene(0);
    engine.RunFrames(90, kDt);
    EXPECT_EQ(ActiveIndex(), 0);
    EXPECT_NE(GameObject::Find("LoadingGraphic"), nullptr);
    EXPECT_EQ(level->RuntimeValue(), -100);
    for (float f : fills) EXPECT_EQ(f, 0.f);
    EXPECT_TRUE(starts.empty());

    manager->RestoreAll();  // after the booter's first frame, not before it
    EXPECT_EQ(BootToLevel(), 2);
    engine.Frame(kDt);
    EXPECT_EQ(starts, (std::map<std::string, int>{{"Level2", 1}}));
}

TEST_F(BootScenario, ASavedLevelOutsideTheBuildListOpensLevelOne) {
    for (int saved : {9, -2}) {
        WriteSave(saved);
        LogCapture log;
        engine.Scenes().LoadScene(0);
        EXPECT_EQ(BootToLevel(), 1) << saved;
        EXPECT_TRUE(log.Contains("is not a level scene")) << saved;
        EXPECT_EQ(level->RuntimeValue(), 1);
    }
}

}  // namespace
