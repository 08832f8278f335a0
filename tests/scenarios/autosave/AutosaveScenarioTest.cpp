// The town saves as it is played, without a pause: a purchase is on disk in the frame after it, the money
// of a sale once the selling is over, and the next start finds both.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/FileUtil.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/data/SaveData.h"
#include "gameplay/data/SaveFileReader.h"
#include "tests/scenarios/Town.h"

namespace qv {
namespace {

class AutosaveScenario : public test::TownTest {
  protected:
    // What the file on disk holds for an asset's value now (the saves under way finished); -1 if nothing.
    int32_t OnDisk(test::Scenario& s, const char* asset) {
        s.WaitForBackgroundSaves();
        const auto text = file::ReadAll((std::filesystem::path(dataDir) / "gamedata.json").string());
        const auto* variable = Assets::Load<IntVariable>(asset);
        if (!text || !variable) return -1;
        const SaveData saved = SaveFileReader::Read(*text);
        const SaveState* state = saved.Saves.Find(variable->GetGuid());
        return state && state->AsInt() ? *state->AsInt() : -1;
    }
    static constexpr const char* kMoney = "assets/pickables/variables/Money";
    static constexpr const char* kSecondField = "assets/economy/unlocks/SecondWheatField";
};

TEST_F(AutosaveScenario, PurchasesAndSalesAreOnDiskWithoutAPause) {
    {
        test::Scenario s({.dataDir = dataDir});
        ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
        ASSERT_NO_FATAL_FAILURE(GatherAndSell(s));
        ASSERT_EQ(Money(s), 40);
        s.RunFor(0.6);  // the values are still: the sale is written
        EXPECT_EQ(OnDisk(s, kMoney), 40);

        ASSERT_NO_FATAL_FAILURE(WalkTo(s, kFirstPriceTag));
        ASSERT_TRUE(s.RunUntil([&] { return s.Find("Second Wheat Field") != nullptr; }, 5.0));
        s.Step();
        EXPECT_EQ(OnDisk(s, kSecondField), 1) << "a purchase is written in the frame after it";
        EXPECT_EQ(OnDisk(s, kMoney), 10);
    }
    test::Scenario next({.dataDir = dataDir});
    ASSERT_NO_FATAL_FAILURE(WaitForTown(next));
    EXPECT_EQ(Money(next), 10);
    EXPECT_NE(next.Find("Second Wheat Field"), nullptr);
}

}  // namespace
}  // namespace qv
