#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/FileUtil.h"
#include "publisher/taptap/standin/StandInAccounts.h"
#include "publisher/taptap/standin/StandInAntiAddiction.h"
#include "publisher/taptap/standin/StandInCodes.h"
#include "tests/publisher/taptap/ManualClock.h"
#include "tests/support/TempDir.h"

namespace qv::test {
namespace {

using taptap::LocalTime;
namespace codes = taptap::StandInCodes;

// Both lists grow together, so equal indexes belong to one event until a test clears one of them.
struct Recorded final : taptap::AntiAddictionCallback {
    std::vector<int> codes;
    std::vector<std::string> messages;
    void OnCallback(int code, const std::string& message) override {
        codes.push_back(code);
        messages.push_back(message);
    }
};

class StandInAntiAddictionTest : public ::testing::Test {
  protected:
    // The clock is set first because Start judges the account at the current time. The name must
    // exist, as the lookup result is used without a check.
    void Start(const std::string& name, LocalTime at) {
        clock.Set(at);
        service->Start(accounts->FindByName(name)->id);
    }
    // Ticks `step` seconds apart.
    void Play(double seconds, double step = 1) {
        // The clock moves before each tick. A length that is no multiple of the step is rounded
        // up: 6 seconds in steps of 5 would play 10.
        for (double t = 0; t < seconds; t += step) {
            clock.Advance(step);
            service->Tick();
        }
    }

    // The order of these members matters. They are built from top to bottom, and the service's
    // initializer uses the accounts, clock and events above it; they are destroyed in reverse, so
    // the service goes first.
    TempDir dir{"qv_antiaddiction"};
    ManualClock clock{LocalTime::FromCivil(2024, 5, 6, 10)};
    std::unique_ptr<taptap::StandInAccounts> accounts =
        std::make_unique<taptap::StandInAccounts>(dir / "accounts.json");
    std::shared_ptr<Recorded> events = std::make_shared<Recorded>();
    // The lambda is called on the spot, so that Init has already run when a test body begins.
    std::unique_ptr<taptap::StandInAntiAddiction> service = [&] {
        auto s = std::make_unique<taptap::StandInAntiAddiction>(*accounts, clock);
        s->Init({"game", false}, events);
        return s;
    }();
};

TEST_F(StandInAntiAddictionTest, AMinorStopsAtTenAndResumesAtEightTheNextMorning) {
    Start("child", LocalTime::FromCivil(2024, 5, 6, 21, 59, 50));
    EXPECT_TRUE(service->Permission().allowed);
    Play(9);
    EXPECT_EQ(events->codes, std::vector<int>{codes::kPlayAllowed});
    Play(2);
    EXPECT_FALSE(service->Permission().allowed);
    EXPECT_EQ(service->Permission().code, codes::kOutsideHours);
    EXPECT_EQ(events->codes.back(), codes::kOutsideHours);
    EXPECT_EQ(events->messages.back(), service->Permission().message);
    // The night passes: no more events until the morning, and it does not count as play.
    clock.Set(LocalTime::FromCivil(2024, 5, 7, 7, 59, 58));
    service->Tick();
    EXPECT_EQ(events->codes.size(), 2u);
    Play(3);
    EXPECT_TRUE(service->Permission().allowed);
    EXPECT_EQ(events->codes.back(), codes::kPlayResumed);
    EXPECT_EQ(events->messages.back(), "未成年帐号，今日还可游戏 90 分钟");
    EXPECT_LT(accounts->FindByName("child")->played_seconds, 2.0);
}

TEST_F(StandInAntiAddictionTest, PlayTimeAddsUpToTheDailyLimitAcrossRunsAndStartsAgainAtMidnight) {
    Start("teen", LocalTime::FromCivil(2024, 5, 6, 20));
    Play(60 * 60, 5);
    service.reset();  // the run ends: its play time is written
    accounts = std::make_unique<taptap::StandInAccounts>(dir / "accounts.json");
    EXPECT_NEAR(accounts->FindByName("teen")->played_seconds, 3600, 1);
    service = std::make_unique<taptap::StandInAntiAddiction>(*accounts, clock);
    service->Init({"game", false}, events);
    events->codes.clear();
    Start("teen", LocalTime::FromCivil(2024, 5, 6, 21, 0));
    EXPECT_EQ(events->messages.back(), "未成年帐号，今日还可游戏 30 分钟");
    Play(30 * 60 - 5, 5);
    EXPECT_TRUE(service->Permission().allowed);
    Play(6);
    EXPECT_EQ(service->Permission().code, codes::kDailyLimit);
    EXPECT_EQ(events->codes, (std::vector<int>{codes::kPlayAllowed, codes::kDailyLimit}));
    // Past midnight the day is new, but the hours have not come yet: the reason changes.
    clock.Set(LocalTime::FromCivil(2024, 5, 7, 0, 0, 1));
    service->Tick();
    EXPECT_EQ(service->Permission().code, codes::kOutsideHours);
    EXPECT_EQ(accounts->FindByName("teen")->played_seconds, 0);
}

TEST_F(StandInAntiAddictionTest, AJumpOfTheClockCountsAsOneTickAtMost) {
    Start("child", LocalTime::FromCivil(2024, 5, 6, 10));
    clock.Advance(3600);
    service->Tick();
    EXPECT_DOUBLE_EQ(accounts->FindByName("child")->played_seconds,
                     taptap::StandInAntiAddiction::kMaxTickSeconds);
    EXPECT_TRUE(service->Permission().allowed);
}

TEST_F(StandInAntiAddictionTest, AdultsPlayOnAndUnverifiedAccountsNever) {
    Start("adult", LocalTime::FromCivil(2024, 5, 6, 23, 30));
    Play(10);
    EXPECT_TRUE(service->Permission().allowed);
    // Starting another account replaces the current one without a separate stop, and sends one
    // event for the new verdict.
    Start("guest", LocalTime::FromCivil(2024, 5, 6, 12));
    EXPECT_FALSE(service->Permission().allowed);
    EXPECT_EQ(events->codes, (std::vector<int>{codes::kPlayAllowed, codes::kNoRealName}));
    EXPECT_EQ(service->Permission().message, "该帐号尚未完成实名认证，无法进入游戏");
    // Switching back to the adult opens play again at once.
    Start("adult", LocalTime::FromCivil(2024, 5, 6, 12));
    EXPECT_TRUE(service->Permission().allowed);
}

}  // namespace
}  // namespace qv::test
