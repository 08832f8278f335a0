#include <gtest/gtest.h>

#include "engine/ui/UIButton.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UIText.h"
#include "publisher/taptap/sdk/TapTask.h"
#include "publisher/taptap/standin/StandInCodes.h"
#include "publisher/taptap/standin/StandInDialog.h"
#include "publisher/taptap/standin/StandInIds.h"
#include "tests/publisher/taptap/RecordingSdk.h"
#include "tests/publisher/taptap/TapTapFixture.h"

namespace qv::test {
using namespace qv::taptap;
namespace {

using taptap::ScriptedLogin;
namespace codes = taptap::StandInCodes;

class TapTapServiceTest : public TapTapFixture {};

TEST_F(TapTapServiceTest, InitSetsTheSdkUpInOrderWithTheSettingsAndOneSharedCallback) {
    auto sdk = std::make_unique<RecordingSdk>();
    RecordingSdk& recorder = *sdk;
    TapPlatform::Install(std::move(sdk));
    MakeService();
    const std::vector<std::string> expected = {
        "Init test-client client-token-not-for-logs https://tap.example MainlandChina",
        "InitLogin test-client",
        "SetAntiAddictionCallback",
        "InitAntiAddiction test-client no-switch same-callback",
        "ActiveAntiAddictionConfig",
    };
    EXPECT_EQ(recorder.calls, expected);
    EXPECT_EQ(recorder.active.game_id, kClientId);
    const auto first = recorder.callback;

    // A second service (the town loaded again) registers the very same callback object.
    MakeService();
    EXPECT_EQ(recorder.callback, first);
}

TEST_F(TapTapServiceTest, TheGameBarIsHiddenOnTheFirstFrameAndShownAfterEveryAttempt) {
    // Scripted logins are used up in order: the first call to Login is cancelled, the second signs
    // in.
    InstallStandIn({{ScriptedLogin::Outcome::Cancel}, {ScriptedLogin::Outcome::SignIn, "adult"}});
    MakeService();
    EXPECT_TRUE(bar->ActiveSelf());  // nothing hides it before the first frame
    Frames(1);
    EXPECT_FALSE(bar->ActiveSelf());
    service->Login();
    Frames(3);
    EXPECT_TRUE(bar->ActiveSelf());
    service->Login();
    Frames(3);
    EXPECT_TRUE(bar->ActiveSelf());
}

// Each scripted outcome from the first frame on: what the log says, in order, and what follows.
TEST_F(TapTapServiceTest, EachLoginOutcomeWritesItsLinesAndTheFlowGoesOn) {
    // profileFails also stands for nobody being signed in: those cases expect one error and no
    // account in the play-time service.
    struct Case {
        const char* name;
        ScriptedLogin login;
        std::vector<std::string> lines;  // the information lines after the set-up line, as prefixes
        bool profileFails;
    };
    // Code 80002 alone adds the 登录取消 line. A failure with code 0 is not an SDK failure and writes
    // no information line at all. The last row signs in as "Adult " to show that the lookup
    // ignores case and outer spaces.
    const Case cases[] = {
        {"cancel",
         {ScriptedLogin::Outcome::Cancel},
         {"encounter exception:80002 message:the player cancelled the sign-in", "登录取消"},
         true},
        {"another SDK code",
         {ScriptedLogin::Outcome::Fail, "", 80010, "network down"},
         {"encounter exception:80010 message:network down"},
         true},
        {"a failure that is no SDK failure", {ScriptedLogin::Outcome::Fail, "", 0, "crashed"}, {}, true},
        {"unknown scripted account",
         {ScriptedLogin::Outcome::SignIn, "nobody"},
         {"encounter exception:80005 message:no account named 'nobody'"},
         true},
        {"success",
         {ScriptedLogin::Outcome::SignIn, "Adult "},
         {"TapTap 登录成功 accessToken: {\"token_type\":\"mac\",\"access_token\":\"…",
          "code: 100 error Message: 成年帐号，游戏时长不受限制", "TapTap 登录成功 profile: {\"openid\":\""},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new platform per case brings a fresh script, with nobody signed in from the case
        // before.
        InstallStandIn({c.login});
        MakeService();
        Frames(1);
        // Drops the set-up lines, so the count below covers the login alone.
        log.Clear();
        service->Login();
        Frames(4);
        std::vector<std::string> got = InfoLines();
        // Must stop here on a mismatch, because the loop below indexes c.lines by the size of got.
        ASSERT_EQ(got.size(), c.lines.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].rfind(c.lines[i], 0), 0u) << got[i];
        EXPECT_TRUE(bar->ActiveSelf());
        // A failed profile fetch ends the operation with the platform's error; the game plays on.
        EXPECT_EQ(log.Contains("Routine failed: TapException 80004: nobody is signed in"), c.profileFails);
        // Exactly one error: the failed profile fetch is reported once, and the failed login
        // before it adds none.
        EXPECT_EQ(log.Count(LogLevel::Error), c.profileFails ? 1u : 0u);
        EXPECT_EQ(standIn->AntiAddiction().AccountId().empty(), c.profileFails);
        // Removes this round's service before the next is made, so that only one is at work in
        // each case.
        Object::Destroy(service->gameObject());
        Frames(1);
    }
}

TEST_F(TapTapServiceTest, TheTokenLineShowsNoCredentialAndTheProfileLineNamesTheAccount) {
    InstallStandIn({{ScriptedLogin::Outcome::SignIn, "teen"}});
    MakeService();
    Frames(1);
    service->Login();
    Frames(4);
    const auto lines = InfoLines();
    const int token = LineIndex("TapTap 登录成功 accessToken: ");
    // LineIndex gives -1 when nothing matches, which must not be used as an index.
    ASSERT_GE(token, 0);
    EXPECT_EQ(lines[token].find("mac_key"), std::string::npos);
    EXPECT_NE(lines[token].find("\"expires_in\":7200"), std::string::npos);
    // "…" and four hex digits, never the 40 of the token.
    const size_t at = lines[token].find("\"access_token\":\"…");
    ASSERT_NE(at, std::string::npos);
    // Skips the prefix and four characters, after which the closing quote must follow. The prefix
    // is measured with size() because the ellipsis takes several bytes in UTF-8.
    EXPECT_EQ(lines[token].substr(at + std::string("\"access_token\":\"…").size() + 4, 1), "\"");

    const taptap::StandInAccount* teen = standIn->Accounts().FindByName("teen");
    // The expected openid is computed from the private id and the client, as the platform does it.
    // The log may show this derived value but not the id itself.
    const std::string openid = taptap::StandInIds::Openid(teen->id, kClientId);
    const int profile = LineIndex("TapTap 登录成功 profile: ");
    ASSERT_GE(profile, 0);
    EXPECT_NE(lines[profile].find("\"openid\":\"" + openid + "\""), std::string::npos);
    EXPECT_NE(lines[profile].find("\"name\":\"teen\""), std::string::npos);
    // The quick start ran for that openid before the profile line.
    EXPECT_EQ(standIn->AntiAddiction().AccountId(), teen->id);
    // The code 100 line comes from the play-time callback, so its place shows that the start
    // happened before the profile was logged.
    EXPECT_LT(LineIndex("code: 100 "), profile);
    // No line anywhere holds the client token or the account's private id.
    for (const LogEntry& e : log.Entries()) {
        // Goes through entries of every level, not just the information lines.
        EXPECT_EQ(e.message.find(kClientToken), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find(teen->id), std::string::npos) << e.message;
    }
}

TEST_F(TapTapServiceTest, TheQuickStartIsRequestedWithTheProfilesOpenidBeforeTheProfileLine) {
    auto sdk = std::make_unique<RecordingSdk>();
    RecordingSdk& recorder = *sdk;
    TapPlatform::Install(std::move(sdk));
    MakeService();
    Frames(1);
    service->Login();
    // The request is made inside Login itself; no frame has run yet.
    ASSERT_EQ(recorder.logins.size(), 1u);
    recorder.logins[0]->Complete(
        taptap::AccessToken{"mac", "a-very-long-access-token-1234", "mac-secret", "hmac-sha-256", 60});
    // Completing the task only stores the answer. The waiting routine picks it up in this frame,
    // then asks for the profile.
    Frames(1);
    // The bar returns once the sign-in has an answer, while the profile is still pending.
    EXPECT_TRUE(bar->ActiveSelf());
    ASSERT_EQ(recorder.profiles.size(), 1u);
    EXPECT_EQ(LineIndex("TapTap 登录成功 profile: "), -1);
    recorder.profiles[0]->Complete(taptap::TapProfile{"open-42", "union-42", "Ann", ""});
    Frames(1);
    // Being the last call recorded, the start used the openid from the profile and nothing was
    // asked of the SDK after it.
    EXPECT_EQ(recorder.calls.back(), "StartupWithTapTap open-42");
    EXPECT_GE(LineIndex("TapTap 登录成功 profile: {\"openid\":\"open-42\""), 0);
    // The full line up to its closing brace: the last four characters of the token and the
    // lifetime, with no key. Index 0 makes it the first information line with this SDK.
    EXPECT_EQ(LineIndex("TapTap 登录成功 accessToken: "
                        "{\"token_type\":\"mac\",\"access_token\":\"…1234\",\"expires_in\":60}"),
              0);
    for (const LogEntry& e : log.Entries()) EXPECT_EQ(e.message.find("mac-secret"), std::string::npos);
}

TEST_F(TapTapServiceTest, AnAntiAddictionEventIsLoggedExactlyAsSentBracesIncluded) {
    InstallStandIn();
    MakeService();
    log.Clear();
    // Braces that a formatter would treat as placeholders, and "}{", which is not a valid format
    // at all. They come through only if the message is passed as an argument and not as the format
    // text.
    const char* messages[] = {"{0} {1} {} {{x}} {:>10}", "}{", "剩余 {n} 分钟"};
    // Report sends the event straight to the service's callback, so neither a login nor a frame is
    // needed.
    for (const char* message : messages) standIn->AntiAddiction().Report(201, message);
    const auto lines = InfoLines();
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i], std::string("code: 201 error Message: ") + messages[i]);
}

TEST_F(TapTapServiceTest, EveryLoginIsItsOwnOperation) {
    InstallStandIn();  // no script: the dialog opens
    MakeService();
    Frames(1);
    service->Login();
    service->Login();  // while the dialog is open
    Frames(1);
    // The second call fails on its own with 80003, and the first one stays open. The missing 登录取消
    // line shows that the refusal is not taken for a cancel.
    EXPECT_GE(LineIndex("encounter exception:80003 message:a sign-in is already open"), 0);
    EXPECT_EQ(LineIndex("登录取消"), -1);
    ASSERT_NE(standIn->Dialog(), nullptr);
    // Now the first login ends, as a cancel, and closes its dialog.
    standIn->Dialog()->CancelButton()->Click();
    Frames(3);
    EXPECT_GE(LineIndex("登录取消"), 0);
    EXPECT_EQ(standIn->Dialog(), nullptr);
}

// Through the dialog, as a player does it: a wrong name keeps it open with a message.
TEST_F(TapTapServiceTest, TheDialogSignsInByNameAndStaysOpenOnAnUnknownOne) {
    InstallStandIn();
    MakeService();
    Frames(1);
    service->Login();
    Frames(1);
    taptap::StandInDialog* dialog = standIn->Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->AccountNameField()->IsFocused());
    // A scene change during sign-in must not take the dialog with it.
    EXPECT_TRUE(dialog->gameObject()->DontDestroyOnLoad());
    dialog->AccountNameField()->SetText("zed");
    dialog->SignInButton()->Click();
    Frames(2);
    // The same object, so the dialog was kept and not closed and opened again.
    ASSERT_EQ(standIn->Dialog(), dialog);
    EXPECT_EQ(dialog->MessageText()->Text(), "no account named 'zed'");
    // The bar stays hidden because a wrong name is no answer: the login is still waiting.
    EXPECT_FALSE(bar->ActiveSelf());
    dialog->AccountNameField()->SetText("child");
    dialog->SignInButton()->Click();
    Frames(4);
    // The dialog is gone after a successful sign-in, so the local pointer must not be used from
    // here on.
    EXPECT_EQ(standIn->Dialog(), nullptr);
    EXPECT_GE(LineIndex("TapTap 登录成功 profile: "), 0);
    EXPECT_EQ(standIn->AntiAddiction().AccountId(), standIn->Accounts().FindByName("child")->id);
}

TEST_F(TapTapServiceTest, ADialogThatGoesAwayCancelsTheLogin) {
    InstallStandIn();
    MakeService();
    Frames(1);
    service->Login();
    Frames(1);
    ASSERT_NE(standIn->Dialog(), nullptr);
    // Without an answer the login would wait for a dialog that no longer exists, so its removal
    // counts as the player's cancel and gives the same 80002.
    Object::Destroy(standIn->Dialog()->gameObject());
    Frames(3);
    EXPECT_GE(LineIndex("encounter exception:80002 "), 0);
    EXPECT_GE(LineIndex("登录取消"), 0);
}

TEST_F(TapTapServiceTest, WithoutAClientTokenTheLoginIsRefusedAndSaysWhereToSetIt) {
    InstallStandIn({{ScriptedLogin::Outcome::SignIn, "adult"}});
    // The script would sign in as adult, so the refusal below comes from the empty token. It is
    // reported twice: as a warning on waking and as error 80001 at the login.
    MakeService("");
    EXPECT_TRUE(log.Contains("no client token; set \"client_token\" in taptap.json", LogLevel::Warning));
    Frames(1);
    service->Login();
    Frames(3);
    EXPECT_GE(LineIndex("encounter exception:80001 message:no client token is configured"), 0);
    EXPECT_TRUE(bar->ActiveSelf());
}

TEST_F(TapTapServiceTest, TheSettingsLayTheirValuesOverTheContentFields) {
    auto sdk = std::make_unique<RecordingSdk>();
    RecordingSdk& recorder = *sdk;
    TapPlatform::Install(std::move(sdk));
    TapTapSettings::Values values;
    values.client_id = "from-file";
    values.client_token = "token-from-file";
    TapTapSettings::Set(values);
    MakeService("");
    EXPECT_EQ(recorder.calls.front(), "Init from-file token-from-file https://tap.example MainlandChina");
    EXPECT_EQ(recorder.active.game_id, "from-file");
}

}  // namespace
}  // namespace qv::test
