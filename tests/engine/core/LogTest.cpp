// A flood of like entries costs the log a few lines, not its history: the same entry over and over is
// written three times and then counted; a run of like entries with their own details is summarised by
// LogSummary. Tests still see every entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/core/LogSummary.h"
#include "tests/support/TempDir.h"

using namespace qv;

namespace {

size_t Lines(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class LogFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetConsoleLevel(LogLevel::Error);
        ASSERT_TRUE(Log::SetFile(path));
    }
    void TearDown() override { Log::SetConsoleLevel(LogLevel::Info); }
    // Everything written so far (the file is closed).
    std::string Written() {
        Log::SetFile("");
        return file::ReadAll(path).value_or("");
    }
    test::TempDir dir{"qv_log"};
    std::string path = dir / "game.log";
};

TEST_F(LogFileTest, AnEntryRepeatedWordForWordIsCountedAfterThreeTimes) {
    LogCapture capture;
    for (int i = 0; i < 100000; ++i) Log::Error("The wheel squeaks.");
    Log::Error("Something else.");
    for (int i = 0; i < 2; ++i) Log::Warning("Twice only.");
    for (int i = 0; i < 5; ++i) Log::Warning("At the end.");
    const std::string text = Written();
    EXPECT_EQ(Lines(text, "The wheel squeaks."), 4u) << text;  // three, and the count line
    EXPECT_TRUE(std::regex_search(text, std::regex("\\[error\\] The entry before came 99997 more times: "
                                                   "The wheel squeaks.\n[^\n]*Something else.")))
        << text;
    EXPECT_EQ(Lines(text, "Twice only."), 2u);
    EXPECT_NE(text.find("[warning] The entry before came 2 more times: At the end."), std::string::npos)
        << "the count of the last run is written when the file closes";
    EXPECT_EQ(capture.Count(LogLevel::Error), 100001u) << "tests see every entry";
}

TEST_F(LogFileTest, ARunOfLikeEntriesIsSummarised) {
    const size_t counts[] = {0, 2, 3, 4, 100000};
    for (const size_t count : counts) {
        SCOPED_TRACE(count);
        ASSERT_TRUE(Log::SetFile(path));
        LogCapture capture;
        {
            LogSummary bad(LogLevel::Error, "bad entries of the list");
            for (size_t i = 0; i < count; ++i) bad.Add("Entry " + std::to_string(i) + " is bad.");
            EXPECT_EQ(bad.Count(), count);
        }
        const size_t shown = std::min<size_t>(count, LogSummary::kShown);
        const bool summarised = count > LogSummary::kShown;
        EXPECT_EQ(capture.Count(LogLevel::Error), shown + (summarised ? 1 : 0));
        if (summarised) {
            EXPECT_TRUE(
                capture.Contains("... and " + std::to_string(count - 3) + " more: bad entries of the list."));
        }
        EXPECT_EQ(capture.Contains("Entry 3 is bad."), false);
        const std::string text = Written();
        EXPECT_EQ(Lines(text, "[error]"), shown + (summarised ? 1 : 0)) << text;
        std::filesystem::remove(path);
    }
}

}  // namespace
