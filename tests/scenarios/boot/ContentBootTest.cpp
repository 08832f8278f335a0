// The shipped content boots: the game session reads the build list, starts in the boot scene, restores
// the save and opens the saved level; quitting writes the save file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Scene.h"
#include "gameplay/data/SaveData.h"
#include "gameplay/data/SaveFileReader.h"
#include "tests/scenarios/Scenario.h"

using namespace qv;
namespace fs = std::filesystem;

namespace {

constexpr char kMoneyGuid[] = "5f0c8e2b-7a14-4c39-9e06-b1d4f2a8c715";
constexpr char kLevelGuid[] = "f39911a5-551c-48dd-b887-3f201669ab90";
constexpr char kToolsGuid[] = "2a85eeb2-cd27-42ed-a51e-04c2068454e1";

int ActiveIndex(test::Scenario& s) {
    const Scene* scene = s.GetEngine().Scenes().GetActiveScene();
    return scene ? scene->BuildIndex() : -1;
}

// The level scene is read on a loader thread: step frames until it is active, bounded by wall time
// rather than frame count so that slow (sanitizer) builds do not race the loader.
bool BootToLevelOne(test::Scenario& s) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ActiveIndex(s) != 1) {
        if (std::chrono::steady_clock::now() > end) return false;
        s.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

SaveData ReadSave(const std::string& dir) {
    return SaveFileReader::Read(file::ReadAll((fs::path(dir) / "gamedata.json").string()).value_or(""));
}

class ContentBoot : public ::testing::Test {
  protected:
    void SetUp() override {
        // ctest runs each test in its own process, in parallel: the folder must be unique to this one.
        dir = fs::temp_directory_path() /
              ("qv-content-boot-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    test::Scenario::Options Options(std::string scene = "") {
        test::Scenario::Options o;
        o.dataDir = dir.string();
        o.scene = std::move(scene);
        return o;
    }
    fs::path dir;
};

TEST_F(ContentBoot, FirstRunOpensLevelOneAndQuittingSavesIt) {
    {
        test::Scenario game(Options());
        EXPECT_EQ(ActiveIndex(game), 0);
        ASSERT_TRUE(BootToLevelOne(game));
        EXPECT_NE(game.Find("Town"), nullptr);
        EXPECT_EQ(game.Find("Game Booter"), nullptr);
        EXPECT_NE(game.Find("Save System"), nullptr);
        // The level chosen at the first start is a change that is saved at once, without a pause.
        game.RunFor(0.5);
        game.WaitForBackgroundSaves();
        EXPECT_EQ(*ReadSave(dir.string()).Saves.Find(kLevelGuid)->AsInt(), 1);
        game.Quit();
    }
    const SaveData saved = ReadSave(dir.string());
    ASSERT_EQ(saved.Saves.Size(),
              20u);  // money, gems, level, tools, the town's fourteen unlock records, guidance, last seen
    EXPECT_EQ(saved.Saves.Entries()[0].first, kMoneyGuid);
    EXPECT_EQ(*saved.Saves.Find(kMoneyGuid)->AsInt(), 0);
    EXPECT_EQ(*saved.Saves.Find(kLevelGuid)->AsInt(), 1);
    EXPECT_EQ(**saved.Saves.Find(kToolsGuid)->AsIntList(), IntList{0});
}

TEST_F(ContentBoot, StartingInTheLevelGoesThroughTheBootSceneAndTheSavedLevel) {
    {
        test::Scenario first(Options());
        ASSERT_TRUE(BootToLevelOne(first));
    }
    test::Scenario game(Options("1"));
    EXPECT_EQ(ActiveIndex(game), 0);  // switched before the first frame
    ASSERT_TRUE(BootToLevelOne(game));
}

}  // namespace
