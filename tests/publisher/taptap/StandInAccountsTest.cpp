#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "publisher/taptap/standin/StandInAccounts.h"
#include "publisher/taptap/standin/StandInIds.h"
#include "tests/support/TempDir.h"

namespace qv::test {
namespace {

using taptap::AgeRange;
using taptap::StandInAccounts;

TEST(StandInAccounts, WithoutAFileThereIsOneAccountPerRangeWrittenOutOnFirstUse) {
    TempDir dir;
    StandInAccounts accounts(dir / "accounts.json");
    EXPECT_FALSE(std::filesystem::exists(dir / "accounts.json"));
    std::set<AgeRange> ranges;
    for (const auto& a : accounts.All()) ranges.insert(a.age_range);
    EXPECT_EQ(ranges.size(), 5u);
    accounts.Ensure();
    StandInAccounts again(dir / "accounts.json");
    ASSERT_EQ(again.All().size(), accounts.All().size());
    EXPECT_EQ(again.FindByName("adult")->id, accounts.FindByName("adult")->id);
}

TEST(StandInAccounts, BadEntriesAreSkippedWithAnErrorAndMissingIdsAreMadeAndKept) {
    TempDir dir;
    dir.Write("accounts.json", R"({ "accounts": [
        { "name": "Mei", "age_range": "8-15" },
        { "name": "Old", "age_range": "18+", "id": "fixed-id", "played_day": "2024-05-06", "played_seconds": 75 },
        { "name": "mei", "age_range": "18+" },
        { "name": "NoAge" },
        { "name": "BadAge", "age_range": "12" },
        { "age_range": "18+" },
        { "name": "BadDay", "age_range": "18+", "played_day": "yesterday" },
        { "name": "Twin", "age_range": "18+", "id": "fixed-id" },
        42 ] })");
    LogCapture log;
    StandInAccounts accounts(dir / "accounts.json");
    ASSERT_EQ(accounts.All().size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), 7u);
    EXPECT_TRUE(log.Contains("account 2 of " + (dir / "accounts.json") + " repeats the name 'mei'"));
    EXPECT_TRUE(log.Contains("account 4 of"));
    EXPECT_EQ(accounts.FindByName("  MEI ")->age_range, AgeRange::From8To15);
    EXPECT_DOUBLE_EQ(accounts.FindById("fixed-id")->played_seconds, 75);
    const std::string madeId = accounts.FindByName("mei")->id;
    EXPECT_EQ(madeId.size(), 32u);
    EXPECT_EQ(StandInAccounts(dir / "accounts.json").FindByName("mei")->id, madeId);
}

TEST(StandInAccounts, AFileThatIsNoAccountListIsKeptAsideAndTheDefaultsTakeOver) {
    TempDir dir;
    dir.Write("accounts.json", "{ not json");
    LogCapture log;
    StandInAccounts accounts(dir / "accounts.json");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(accounts.All().size(), StandInAccounts::Defaults().size());
    // The unreadable text survives unchanged under a new name, so nothing a person typed is lost
    // when the defaults replace it.
    EXPECT_EQ(file::ReadAll(dir / "accounts.json.corrupt-1").value_or(""), "{ not json");
    EXPECT_NE(StandInAccounts(dir / "accounts.json").FindByName("child"), nullptr);
}

TEST(StandInIds, OpenidsAreStablePerAccountAndClientAndTellNothingOfTheAccount) {
    using taptap::StandInIds;
    EXPECT_EQ(StandInIds::Openid("account-1", "game-a"), StandInIds::Openid("account-1", "game-a"));
    // The client is part of the derivation, so two games see different openids for one account.
    EXPECT_NE(StandInIds::Openid("account-1", "game-a"), StandInIds::Openid("account-1", "game-b"));
    EXPECT_NE(StandInIds::Openid("account-1", "game-a"), StandInIds::Openid("account-2", "game-a"));
    EXPECT_EQ(StandInIds::Openid("account-1", "game-a").find("account-1"), std::string::npos);
    EXPECT_EQ(StandInIds::Unionid("account-1"), StandInIds::Unionid("account-1"));
    EXPECT_NE(StandInIds::RandomHex(20), StandInIds::RandomHex(20));
    // The argument counts bytes, and each byte becomes two hex digits.
    EXPECT_EQ(StandInIds::RandomHex(20).size(), 40u);
}

}  // namespace
}  // namespace qv::test
