// A designer's slip in one building's recipe costs that building only: the real town, with the bakery's
// batch set to 0 loaves, boots from the boot scene, says what is wrong (file and field) in the log, and
// the player gathers and sells as ever.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "tests/scenarios/Town.h"

namespace qv {
namespace {
namespace fs = std::filesystem;

constexpr char kRecipe[] = "assets/processors/transformers/BakeryRuleset.asset.json";

class BadRecipe : public test::TownTest {
  protected:
    BadRecipe() {
        static std::atomic<int> n{0};
        content = fs::temp_directory_path() /
                  ("qv-bad-recipe-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        fs::remove_all(content);
        fs::copy(QV_CONTENT_SOURCE, content, fs::copy_options::recursive);
        const fs::path recipe = content / kRecipe;
        std::stringstream text;
        text << std::ifstream(recipe).rdbuf();
        std::string s = text.str();
        const std::string batch = R"("asset:assets/pickables/Bread", "Count": 3)";
        const size_t at = s.find(batch);
        EXPECT_NE(at, std::string::npos) << s;
        if (at != std::string::npos)
            s.replace(at, batch.size(), R"("asset:assets/pickables/Bread", "Count": 0)");
        std::ofstream(recipe) << s;
    }
    ~BadRecipe() override { fs::remove_all(content); }

    fs::path content;
};

TEST_F(BadRecipe, TheTownStillOpensSaysWhatIsWrongAndPlays) {
    LogCapture log;
    test::Scenario s({.dataDir = dataDir, .contentDir = content.string()});
    ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
    bool named = false;
    for (const LogEntry& e : log.Entries())
        named = named || (e.level == LogLevel::Error && e.message.find(kRecipe) != std::string::npos &&
                          e.message.find("field 'Output.Count'") != std::string::npos);
    EXPECT_TRUE(named) << "the content error names the file and the field";
    EXPECT_FALSE(log.Contains("failed to activate"));

    const int before = Money(s);
    ASSERT_NO_FATAL_FAILURE(GatherAndSell(s));
    EXPECT_GT(Money(s), before) << "the rest of the town trades";
    s.Quit();
}

}  // namespace
}  // namespace qv
