/*
 * Checks that preferences survive a reload from disk, that a damaged file leads to defaults, and
 * that a failed atomic write leaves the old content alone. The preferences are static state, so
 * the fixture points them at a fresh temporary directory and reloads before a test touches them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "tests/support/TempDir.h"

using namespace qv;
namespace fs = std::filesystem;

namespace {

class PreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The path must be set before Reload, which would otherwise read from the directory in
        // force until then.
        Application::SetPersistentDataPath(dir.String());
        Preferences::Reload();
    }
    test::TempDir dir{"qv_prefs"};
};

TEST_F(PreferencesTest, ValuesPersistAcrossReloadsAndKindsDoNotMix) {
    EXPECT_FALSE(Preferences::HasKey("RewardPoints"));
    EXPECT_EQ(Preferences::GetInt("RewardPoints"), 0);
    Preferences::SetInt("RewardPoints", 30);
    Preferences::SetString("user_id", "u-1");
    Preferences::SetFloat("volume", 0.5f);
    // Reloading drops the values in memory, so the reads below prove that they reached the file.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("RewardPoints"), 30);
    EXPECT_EQ(Preferences::GetString("user_id"), "u-1");
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.5f);
    EXPECT_EQ(Preferences::GetInt("user_id", -1), -1);  // a string is not an int
    Preferences::DeleteKey("user_id");
    EXPECT_FALSE(Preferences::HasKey("user_id"));
    EXPECT_FALSE(fs::exists(Preferences::FilePath() + ".tmp"));
}

TEST_F(PreferencesTest, UnreadableFileIsKeptAsideAndDefaultsUsed) {
    { std::ofstream(Preferences::FilePath()) << "{ not json"; }
    LogCapture log;
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("RewardPoints", 3), 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // The damaged text is kept under a new name, so its content is not lost to a later save.
    EXPECT_TRUE(fs::exists(Preferences::FilePath() + ".corrupt-1"));
}

TEST(FileUtilTest, FailedAtomicWriteLeavesTheOldFile) {
    const test::TempDir dir("qv_file");
    const std::string path = dir / "a.txt";
    ASSERT_TRUE(file::WriteAtomic(path, "old"));
    std::string error;
    // The parent directory does not exist, and the write reports that instead of creating it.
    EXPECT_FALSE(file::WriteAtomic(dir / "missing/a.txt", "x", &error));
    EXPECT_FALSE(error.empty());
    fs::create_directory(path + ".tmp");  // the temporary cannot be created
    EXPECT_FALSE(file::WriteAtomic(path, "new"));
    EXPECT_EQ(*file::ReadAll(path), "old");
}

}  // namespace
