// TapTap sign-in in the real town, booted headless, with the stand-in platform's clock set to a Monday
// at 22:30 and its logins answered by the settings: the player presses the TapTap control and signs in
// as a minor, play stops with the anti-addiction message and the character cannot move; from the stop
// screen the player signs in with an adult account, the message goes and the character walks again.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "tests/scenarios/Town.h"
#include "tests/support/TempDir.h"

namespace qv {
namespace {

constexpr Vec2 kTouch{640.f, 200.f};

class TapTapScenario : public ::testing::Test {
  protected:
    static void Tap(test::Scenario& s, const std::string& control) {
        const RectTransform* rect = s.Get<RectTransform>(control);
        ASSERT_NE(rect, nullptr) << control;
        s.Press(rect->ScreenRect().Center());
        s.Step();
        s.Release();
        s.Step();
    }

    // How far the character goes in a second of pushing the joystick to the right.
    static float Walk(test::Scenario& s) {
        const Vec3 from = s.Find("Player")->transform()->Position();
        s.Press(kTouch);
        s.Step();
        s.DragTo(kTouch + Vec2(120.f, 0.f));
        s.RunFor(1.0);
        s.Release();
        s.Step(2);
        return glm::length(s.Find("Player")->transform()->Position() - from);
    }

    test::TempDir dir{"qv_taptap_scenario"};
};

TEST_F(TapTapScenario, AMinorIsStoppedAtNightAndAnAdultPlaysOn) {
    dir.Write("taptap.json", R"({ "client_token": "scenario-token", "clock": "2024-05-06T22:30",
        "login": [ { "outcome": "sign_in", "account": "child" }, { "outcome": "sign_in", "account": "adult" } ] })");
    LogCapture log;
    test::Scenario s({.dataDir = dir.String()});
    ASSERT_NO_FATAL_FAILURE(test::TownTest::WaitForTown(s));
    EXPECT_EQ(s.Find("Entry Screen/TapTap/Game Bar"), nullptr) << "hidden until a login attempt";
    EXPECT_EQ(s.Find("Entry Screen/Play Stopped/Panel"), nullptr);
    ASSERT_GT(Walk(s), 1.f) << "the town plays before anyone signs in";

    ASSERT_NO_FATAL_FAILURE(Tap(s, "Entry Screen/Account Button"));  // the sign-in is under it
    ASSERT_NO_FATAL_FAILURE(Tap(s, "Entry Screen/TapTap/TapTap Sign In"));
    ASSERT_TRUE(s.RunUntil([&] { return s.Find("Entry Screen/Play Stopped/Panel") != nullptr; }, 2.0))
        << "play was not stopped";
    const UIText* message = s.Get<UIText>("Entry Screen/Play Stopped/Panel/Message");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Text(), "未成年人仅可在 8:00 至 22:00 进行游戏，请在允许的时段再来");
    EXPECT_NE(s.Find("Entry Screen/TapTap/Game Bar"), nullptr);
    EXPECT_EQ(Time::TimeScale(), 0.f);
    EXPECT_LT(Walk(s), 0.01f) << "the character moved while play was stopped";
    EXPECT_TRUE(log.Contains("code: 200 error Message: 未成年人仅可在", LogLevel::Info));
    EXPECT_TRUE(log.Contains("TapTap 登录成功 profile: ", LogLevel::Info));

    ASSERT_NO_FATAL_FAILURE(Tap(s, "Entry Screen/Play Stopped/Panel/Other Account"));
    ASSERT_TRUE(s.RunUntil([&] { return s.Find("Entry Screen/Play Stopped/Panel") == nullptr; }, 2.0))
        << "play did not resume for the adult";
    EXPECT_EQ(Time::TimeScale(), 1.f);
    EXPECT_TRUE(log.Contains("code: 100 error Message: 成年帐号，游戏时长不受限制", LogLevel::Info));
    EXPECT_GT(Walk(s), 1.f) << "the adult cannot play";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    for (const LogEntry& e : log.Entries()) EXPECT_EQ(e.message.find("scenario-token"), std::string::npos);
}

// The rules follow the player out of the town: a minor who signed in before ten at night and went into
// the battle is stopped there when the hour strikes, with the battle frozen behind the stop screen.
TEST_F(TapTapScenario, AMinorInTheBattleIsStoppedThereToo) {
    dir.Write("taptap.json", R"({ "client_token": "scenario-token", "clock": "2024-05-06T21:59",
        "login": [ { "outcome": "sign_in", "account": "child" } ] })");
    test::Scenario s({.dataDir = dir.String()});
    ASSERT_NO_FATAL_FAILURE(test::TownTest::WaitForTown(s));
    ASSERT_NO_FATAL_FAILURE(Tap(s, "Entry Screen/Account Button"));  // the sign-in is under it
    ASSERT_NO_FATAL_FAILURE(Tap(s, "Entry Screen/TapTap/TapTap Sign In"));
    s.RunFor(1.0);
    ASSERT_EQ(s.Find("Entry Screen/Play Stopped/Panel"), nullptr) << "a minor may play before ten";

    s.GetEngine().Scenes().LoadScene("BattleStart");
    s.Step(2);
    ASSERT_NO_FATAL_FAILURE(Tap(s, "Start Canvas/Start Screen/Buttons/StartGame"));
    ASSERT_TRUE(s.RunUntil([&] { return s.Find("Battle Screen/Tutorial/Close") != nullptr; }, 3.0));
    ASSERT_NO_FATAL_FAILURE(Tap(s, "Battle Screen/Tutorial/Close"));
    ASSERT_EQ(Time::TimeScale(), 1.f) << "the battle runs";

    ASSERT_TRUE(s.RunUntil([&] { return s.Find("Play Guard/Play Stopped/Panel") != nullptr; }, 90.0))
        << "the battle went on past ten for a minor";
    EXPECT_EQ(Time::TimeScale(), 0.f);
    const UIText* message = s.Get<UIText>("Play Guard/Play Stopped/Panel/Message");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Text(), "未成年人仅可在 8:00 至 22:00 进行游戏，请在允许的时段再来");
}

// Nothing configured on this machine: the control still answers, the login is refused with its code,
// the game bar shows and the town plays on.
TEST_F(TapTapScenario, WithoutAClientTokenTheLoginIsRefusedAndTheGamePlaysOn) {
    LogCapture log;
    test::Scenario s({.dataDir = dir.String()});
    ASSERT_NO_FATAL_FAILURE(test::TownTest::WaitForTown(s));
    ASSERT_NO_FATAL_FAILURE(Tap(s, "Entry Screen/Account Button"));  // the sign-in is under it
    ASSERT_NO_FATAL_FAILURE(Tap(s, "Entry Screen/TapTap/TapTap Sign In"));
    s.Step(3);
    EXPECT_TRUE(
        log.Contains("encounter exception:80001 message:no client token is configured", LogLevel::Info));
    EXPECT_NE(s.Find("Entry Screen/TapTap/Game Bar"), nullptr);
    EXPECT_EQ(s.Find("Entry Screen/Play Stopped/Panel"), nullptr);
    EXPECT_GT(Walk(s), 1.f);
}

}  // namespace
}  // namespace qv
