#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "publisher/taptap/TapTapSettings.h"
#include "tests/support/TempContent.h"
#include "tests/support/TempDir.h"

namespace qv::test {
using namespace qv::taptap;
namespace {

using taptap::ScriptedLogin;

class TapTapSettingsTest : public ::testing::Test {
  protected:
    TapTapSettingsTest() {
        // A token set in the shell that starts the tests would override the one in the file, so it
        // goes before any Load.
        unsetenv(TapTapSettings::kTokenVariable);
        TapTapSettings::Reset();
    }
    ~TapTapSettingsTest() override {
        unsetenv(TapTapSettings::kTokenVariable);
        TapTapSettings::Reset();
    }
    TempDir dir;
};

TEST_F(TapTapSettingsTest, TheFileGivesEveryMemberAndTheEnvironmentTheToken) {
    // The text carries a // comment, which strict JSON forbids, so the reader has to accept
    // comments for any of this to load.
    dir.Write("taptap.json", R"({ // comments allowed
        "client_id": "cid", "client_token": "from-file", "server_url": "https://s", "platform": "standin",
        "clock": "2024-05-06T21:30",
        "login": [ { "outcome": "sign_in", "account": "child" }, { "outcome": "cancel" },
                   { "outcome": "fail", "code": 80010, "message": "down" }, { "outcome": "fail" } ] })");
    TapTapSettings::Load(dir.String());
    const auto& v = TapTapSettings::Current();
    EXPECT_EQ(v.client_id, "cid");
    EXPECT_EQ(v.client_token, "from-file");
    EXPECT_EQ(v.server_url, "https://s");
    ASSERT_TRUE(v.clock);
    EXPECT_EQ(v.clock->DateText(), "2024-05-06");
    ASSERT_EQ(v.login.size(), 4u);
    EXPECT_EQ(v.login[0].outcome, ScriptedLogin::Outcome::SignIn);
    EXPECT_EQ(v.login[0].account, "child");
    EXPECT_EQ(v.login[1].outcome, ScriptedLogin::Outcome::Cancel);
    EXPECT_EQ(v.login[2].code, 80010);
    EXPECT_EQ(v.login[2].message, "down");
    // The second "fail" entry gives no code, which reads as 0.
    EXPECT_EQ(v.login[3].code, 0);

    // The file still says "from-file"; with the variable set, the same Load must prefer the
    // variable.
    setenv(TapTapSettings::kTokenVariable, "from-env", 1);
    TapTapSettings::Load(dir.String());
    EXPECT_EQ(TapTapSettings::Current().client_token, "from-env");
    // A directory without the file drops the client_id of the previous Load instead of keeping it,
    // while the token still arrives from the environment.
    TapTapSettings::Load((dir / "nowhere"));
    EXPECT_EQ(TapTapSettings::Current().client_token, "from-env");
    EXPECT_FALSE(TapTapSettings::Current().client_id);
}

TEST_F(TapTapSettingsTest, WrongMembersAreNamedWithoutTheirValuesAndSkipped) {
    // The three errors counted below are the numeric token, the unreadable clock and the unknown
    // outcome. "login" is a lone object here, yet it is reported as entry 0, like a list of one.
    // 'colour' is only a warning and stays out of that count.
    dir.Write("taptap.json", R"({ "client_token": 12345678, "client_id": "ok", "clock": "tonight",
        "login": { "outcome": "dance" }, "colour": "red" })");
    LogCapture log;
    TapTapSettings::Load(dir.String());
    EXPECT_EQ(TapTapSettings::Current().client_id, "ok");
    EXPECT_FALSE(TapTapSettings::Current().client_token);
    EXPECT_FALSE(TapTapSettings::Current().clock);
    EXPECT_TRUE(TapTapSettings::Current().login.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains("'client_token' is not a text"));
    EXPECT_TRUE(log.Contains("login entry 0 has an unknown \"outcome\""));
    EXPECT_TRUE(log.Contains("unknown member 'colour'", LogLevel::Warning));
    // A value of the wrong type may still be a real token, so messages may name the member but not
    // quote what it held.
    for (const LogEntry& e : log.Entries()) {
        EXPECT_EQ(e.message.find("12345678"), std::string::npos);
        EXPECT_EQ(e.message.find("tonight"), std::string::npos);
    }

    dir.Write("taptap.json", "[1, 2]");
    TapTapSettings::Load(dir.String());
    EXPECT_TRUE(log.Contains("is not a JSON object"));
}

// The token can only come from the settings: content that tries to hold one does not load.
TEST_F(TapTapSettingsTest, ContentCannotHoldTheClientToken) {
    Engine engine;
    TempContent content;
    // This prefab must load, which shows that the component type itself is accepted in content and
    // that the refusal below concerns the token.
    content.Write("prefabs/Ok.prefab.json", R"({ "root": { "name": "T", "components": [
        { "type": "TapTapService", "client_id": "c", "server_url": "https://s" } ] } })");
    content.Write("prefabs/T.prefab.json", R"({ "root": { "name": "T", "components": [
        { "type": "TapTapService", "client_id": "c", "client_token": "secret" } ] } })");
    EXPECT_NE(Assets::LoadPrefab("prefabs/Ok"), nullptr);
    try {
        Assets::LoadPrefab("prefabs/T");
        // Without this line a load that throws nothing would pass, since the checks sit in the
        // catch block.
        ADD_FAILURE() << "a client token in content loaded";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("'client_token'"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace qv::test
