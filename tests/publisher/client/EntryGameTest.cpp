/*
 * Drives the entry screen prefab against a fake publisher server and checks both ends: the
 * requests the server received, and the panels, texts, preferences and log on the game's side.
 * Login starts the flow; it leads either straight to the activity banners or to the real-name
 * form, which must pass first, while gift codes are redeemed from a panel of their own. Replies
 * that matter to the login have to be set before the screen's first frame. The static
 * EntryGame::first_in outlives a screen: a successful login clears it, and a later screen logs in
 * only if it is true again.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "gameplay/data/IntVariable.h"
#include "tests/publisher/client/EntryFixture.h"
#include "tests/support/TestPictures.h"

using namespace qv;
using namespace qv::test;
using namespace Velmet;

namespace {

// The keys of a query, in the order sent.
std::vector<std::string> KeysOf(const std::string& target) {
    // Walks from separator to separator, taking the text up to the next '='. For "/p?a=1&b=2" the
    // '?' at 2 and '=' at 4 give "a", then the '&' at 6 and '=' at 8 give "b", and no further '&'
    // ends the loop. A target without a query gives an empty list. An escaped ampersand in a value
    // does not split it.
    std::vector<std::string> keys;
    size_t at = target.find('?');
    while (at != std::string::npos) {
        const size_t eq = target.find('=', at + 1);
        keys.push_back(target.substr(at + 1, eq - at - 1));
        at = target.find('&', eq);
    }
    return keys;
}

TEST_F(EntryTest, TheLoginIsSignedAndListsItsKeysInOrder) {
    // Stored before the screen opens, because the login reads it; the id in the reply then
    // replaces it, as checked below.
    Preferences::SetString("user_id", "42");
    // The time is part of the signed text, so it has to be fixed for the signature to be a known
    // constant.
    RequestTime::SetFixedForTests("63839664000000");
    LogCapture log;
    EntryGame* entry = Open();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(RunUntil([&] { return entry->Initialised(); }));
    const auto logins = publisher.Requests("/v1/user/login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(KeysOf(logins[0].target),
              (std::vector<std::string>{"package_id", "time", "user_id", "sign", "game_version"}));
    // The signature of "7" + "63839664000000" + "k3y-secret", by md5sum.
    EXPECT_EQ(logins[0].target,
              "/v1/user/login?package_id=7&time=63839664000000&user_id=42"
              "&sign=0af216e7a7b772b52af3677b7df9eba2&game_version=1.0");
    EXPECT_TRUE(logins[0].signed_ok);
    EXPECT_EQ(Preferences::GetString("user_id"), "u-1001");
    EXPECT_TRUE(log.Contains("初始化成功,用户id:u-1001", LogLevel::Info));
    EXPECT_FALSE(EntryGame::first_in);
}

TEST_F(EntryTest, WithNoStoredIdTheUserIdIsEmptyAndTheClockIsTheLocalOne) {
    EntryGame* entry = Open();
    ASSERT_TRUE(RunUntil([&] { return entry->Initialised(); }));
    const auto login = publisher.Requests("/v1/user/login").at(0);
    // The key is still sent, with nothing after its equals sign, rather than left out.
    EXPECT_NE(login.target.find("&user_id=&sign="), std::string::npos) << login.target;
    // Fourteen digits, the same length as the fixed time used in the test above.
    EXPECT_EQ(login.Param("time").size(), 14u);
    EXPECT_TRUE(login.signed_ok);
}

TEST_F(EntryTest, TheRealNamePanelShowsForAnyNonzeroDemand) {
    for (int need : {0, 1, 2}) {
        // The previous round's login cleared the flag, and without this the next screen would send
        // no login.
        EntryGame::first_in = true;
        publisher.SetReply(
            "/v1/user/login", 200,
            R"({"errno":0,"data":{"need_real_name":)" + std::to_string(need) + R"(,"user_id":"u"}})");
        EntryGame* entry = Open();
        ASSERT_TRUE(RunUntil([&] { return entry->Initialised(); })) << need;
        // Gives a wrong panel or a stray request time to show up before the checks that something
        // did not happen.
        Settle(0.3);
        EXPECT_EQ(Shown(entry->RealNamePanel), need != 0) << need;
        EXPECT_EQ(Shown(entry->ActivitiesPanel), need == 0) << need;
        Object::Destroy(entry->gameObject());
        engine.Frame(1.f / 60.f);
    }
    // The server's count runs over all three rounds, and only the round with 0 may ask for
    // activities.
    EXPECT_EQ(Count("/v1/activity"), 1u);
}

// Confirms three times: the first number is refused on the device, the second is sent and refused
// by the server, the third passes. Only the last closes the form and lets the banners be
// requested.
TEST_F(EntryTest, TheRealNameFormStaysOpenWithTheServersMessageUntilTheCheckPasses) {
    EntryGame* entry = Open();
    ASSERT_TRUE(RunUntil([&] { return Shown(entry->RealNamePanel); }));
    entry->text_name->SetText("张三");
    entry->text_id->SetText("110105194912310021");
    entry->btn_confirm->Click();
    EXPECT_EQ(entry->msg->Text(), "身份证号码校验位有误") << "a malformed number stays on the device";
    entry->text_id->SetText("11010519491231002X");
    publisher.SetReply("/v1/user/setidcard", 200, R"({"data":{"can_entry_game":2,"msg":"请稍后再试"}})");
    ASSERT_TRUE(entry->btn_confirm->Click());
    ASSERT_TRUE(WaitFor("/v1/user/setidcard"));
    ASSERT_TRUE(RunUntil([&] { return entry->msg->Text() == "请稍后再试"; }));
    EXPECT_TRUE(Shown(entry->RealNamePanel));
    EXPECT_EQ(Count("/v1/activity"), 0u);

    publisher.SetReply("/v1/user/setidcard", 200, R"({"data":{"can_entry_game":1}})");
    entry->btn_confirm->Click();
    ASSERT_TRUE(RunUntil([&] { return !Shown(entry->RealNamePanel); }));
    // Index 1 is the third click: the malformed number never reached the server, so index 0 is the
    // check that was refused.
    const auto check = publisher.Requests("/v1/user/setidcard").at(1);
    EXPECT_EQ(KeysOf(check.target),
              (std::vector<std::string>{"package_id", "time", "user_id", "sign", "id_card", "true_name"}));
    EXPECT_EQ(check.Param("id_card"), "11010519491231002X");
    EXPECT_EQ(check.Param("true_name"), "张三");
    EXPECT_EQ(check.Param("user_id"), "u-1001");
    EXPECT_TRUE(WaitFor("/v1/activity"));
    EXPECT_TRUE(Shown(entry->ActivitiesPanel));
}

TEST_F(EntryTest, BannersFillTheSlotsTheyHaveAndOpenTheirLinksSafely) {
    publisher.SetReply("/v1/user/login", 200, R"({"data":{"need_real_name":0,"user_id":"u"}})");
    EntryGame* entry = Open();
    ASSERT_TRUE(WaitFor("/v1/activity"));
    ASSERT_EQ(entry->activity_slots.size(), 3u);
    auto slot = [&](size_t i) { return entry->activity_slots[i].get(); };
    // Tests the image before its texture, since the picture arrives some frames after the slot.
    auto pictured = [&](size_t i) { return slot(i)->image && slot(i)->image->Texture() != nullptr; };
    ASSERT_TRUE(RunUntil([&] { return pictured(0) && pictured(1) && pictured(2); }));
    // The differing widths show that each picture went to its own slot and not just to any.
    EXPECT_EQ(slot(0)->image->Texture()->width, 64);
    EXPECT_EQ(slot(2)->image->Texture()->width, 32);
    slot(1)->btn_jump->Click();
    // The fixture's launcher records addresses instead of opening a browser, so this list is
    // exactly what would have been opened.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://game.example/event/2"}));
}

TEST_F(EntryTest, ABannerFromAContentNetworkLoadsAndKeepsItsShape) {
    publisher.SetReply("/v1/user/login", 200, R"({"data":{"need_real_name":0,"user_id":"u"}})");
    // Three times as wide as high, so a slot 300 units wide should draw it 300 by 100; the checks
    // below compare that ratio and the full slot width.
    publisher.AddBanner("wide.png", Png(600, 200, 200, 60, 60));
    publisher.SetReply("/v1/activity", 200,
                       R"({"data":[{"img_url":")" + publisher.CdnUrl("wide.png") + R"(","jump_url":""}]})");
    EntryGame* entry = Open();
    ActivitySlot* slot = entry->activity_slots.at(0).get();
    ASSERT_TRUE(RunUntil([&] { return slot->image && slot->image->Texture(); }))
        << "the redirect to another host";
    UIImage* image = slot->image.get();
    EXPECT_EQ(image->Texture()->width, 600);
    const Vec2 drawn = image->PictureLocalRect().Size();
    EXPECT_NEAR(drawn.x / drawn.y, 3.f, 0.01f);
    EXPECT_NEAR(drawn.x, image->LocalRect().Size().x, 0.01f) << "as wide as its slot";
}

TEST_F(EntryTest, ExtraActivitiesAreIgnoredAndSpareSlotsStayHidden) {
    publisher.SetReply("/v1/user/login", 200, R"({"data":{"need_real_name":0,"user_id":"u"}})");
    // Builds five entries that share a picture and differ only in the number ending their link, so
    // the link tells which entry a slot received.
    const std::string five = "[" + [&] {
        std::string items;
        for (int i = 1; i <= 5; ++i)
            items += std::string(i > 1 ? "," : "") + R"({"img_url":")" + publisher.BannerUrl("1.png") +
                     R"(","jump_url":"https://game.example/)" + std::to_string(i) + "\"}";
        return items;
    }() + "]";
    publisher.SetReply("/v1/activity", 200, R"({"data":)" + five + "}");
    EntryGame* entry = Open();
    ASSERT_TRUE(RunUntil([&] { return entry->activity_slots[2]->gameObject()->ActiveSelf(); }));
    EXPECT_EQ(entry->activity_slots[2]->jump_url, "https://game.example/3");

    // The first half's login cleared the flag; the second half needs a fresh login to fetch the
    // new activity list.
    EntryGame::first_in = true;
    Object::Destroy(entry->gameObject());
    // The raw string needs the x delimiter because the script link contains a parenthesis followed
    // by a quote, which would end a plain one. Two entries for three slots leave the last slot
    // spare.
    publisher.SetReply(
        "/v1/activity", 200,
        R"({"data":[{"img_url":")" + publisher.BannerUrl("missing.png") +
            R"x(","jump_url":"javascript:alert(1)"},{"img_url":"file:///etc/passwd","jump_url":""}]})x");
    LogCapture log;
    entry = Open();
    // Neither picture can load, one being missing on the server and the other not a web address,
    // so two errors mark the point where the slots can be checked.
    ASSERT_TRUE(RunUntil([&] { return log.Count(LogLevel::Error) >= 2; }));
    // A slot with an entry is shown even when its picture fails; it merely has no texture.
    EXPECT_TRUE(entry->activity_slots[0]->gameObject()->ActiveSelf());
    EXPECT_TRUE(entry->activity_slots[1]->gameObject()->ActiveSelf());
    EXPECT_FALSE(entry->activity_slots[2]->gameObject()->ActiveSelf());
    EXPECT_TRUE(log.Contains("Error: HTTP/1.1 404 Not Found"));
    EXPECT_EQ(entry->activity_slots[0]->image->Texture(), nullptr);
    entry->activity_slots[0]->btn_jump->Click();  // a javascript: link is not opened
    entry->activity_slots[1]->btn_jump->Click();  // no link: nothing
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.Contains("only http and https addresses are opened"));
}

TEST_F(EntryTest, AGiftCodeWithAnAmpersandArrivesAsOneValue) {
    EntryGame* entry = Open();
    ASSERT_TRUE(RunUntil([&] { return entry->Initialised(); }));
    entry->GiftCodePanel->gameObject()->SetActive(true);
    entry->text_code->SetText("VIP&GOLD=1 x");
    ASSERT_TRUE(entry->btn_confirm_gift->Click());
    ASSERT_TRUE(WaitFor("/v1/user/giftcode"));
    const auto gift = publisher.Requests("/v1/user/giftcode").at(0);
    // An unescaped ampersand would end the value at "VIP" and start a second parameter, GOLD. The
    // escaped form turns '&' into %26, '=' into %3D and the space into %20.
    EXPECT_EQ(gift.params.count("code"), 1u);
    EXPECT_EQ(gift.Param("code"), "VIP&GOLD=1 x");
    EXPECT_NE(gift.target.find("&code=VIP%26GOLD%3D1%20x"), std::string::npos) << gift.target;
    EXPECT_TRUE(gift.signed_ok);
}

// Both screens exist at once here; the first one's login cleared the shared flag, so the second
// neither logs in nor shows a panel.
TEST_F(EntryTest, ASecondEntryScreenInTheSameRunSendsNothing) {
    EntryGame* first = Open();
    ASSERT_TRUE(RunUntil([&] { return first->Initialised(); }));
    EntryGame* second = Open();
    Settle();
    EXPECT_FALSE(second->Initialised());
    EXPECT_EQ(Count("/v1/user/login"), 1u);
    EXPECT_FALSE(Shown(second->RealNamePanel));
}

// Silent means no entry at Error level and no panel shown; a failed login does leave a warning in
// the log. The shared flag stays true after a failure, so the next screen logs in without the test
// resetting it.
TEST_F(EntryTest, FailedLoginsEndSilentlyAndAreTriedAgainByTheNextScreen) {
    Preferences::SetString("user_id", "42");
    publisher.SetReply("/v1/user/login", 500, "");
    LogCapture log;
    EntryGame* entry = Open();
    ASSERT_TRUE(WaitFor("/v1/user/login"));
    Settle();
    EXPECT_FALSE(entry->Initialised());
    EXPECT_TRUE(EntryGame::first_in);
    EXPECT_FALSE(Shown(entry->RealNamePanel));
    EXPECT_FALSE(Shown(entry->ActivitiesPanel));
    EXPECT_EQ(Preferences::GetString("user_id"), "42");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    // A reply that is no JSON: defaults, so no real-name check and the banners are asked for; the stored
    // id is kept rather than overwritten with none.
    publisher.SetReply("/v1/user/login", 200, "<html>maintenance</html>");
    Object::Destroy(entry->gameObject());
    entry = Open();
    ASSERT_TRUE(RunUntil([&] { return entry->Initialised(); }));
    EXPECT_EQ(Preferences::GetString("user_id"), "42");
    EXPECT_TRUE(WaitFor("/v1/activity"));
    EXPECT_FALSE(Shown(entry->RealNamePanel));
}

TEST_F(EntryTest, NoServerAtAllEndsSilently) {
    // Stopped before the screen opens, so even the first login finds nobody listening.
    publisher.Server().Stop();
    LogCapture log;
    EntryGame* entry = Open();
    Settle(1.0);
    EXPECT_FALSE(entry->Initialised());
    // The login is tried again with growing pauses: one may be on its way, and it ends at once.
    EXPECT_TRUE(RunUntil([] { return ApiClient::Get()->Sending() == 0; }, 2.0));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(EntryTest, NeitherTheKeyNorTheIdentityReachesTheLog) {
    LogCapture log;
    EntryGame* entry = Open();
    ASSERT_TRUE(RunUntil([&] { return Shown(entry->RealNamePanel); }));
    entry->text_name->SetText("王小明");
    entry->text_id->SetText("11010519491231002X");
    // A failing reply takes the path that logs, which is where the name, the number or the key
    // could slip into a message.
    publisher.SetReply("/v1/user/setidcard", 500, R"({"error":"bad"})");
    entry->btn_confirm->Click();
    ASSERT_TRUE(WaitFor("/v1/user/setidcard"));
    Settle();
    // With an empty log the loop below would pass without having checked anything.
    ASSERT_FALSE(log.Entries().empty());
    for (const LogEntry& e : log.Entries())
        for (const char* secret : {kKey, "11010519491231002X", "王小明"})
            EXPECT_EQ(e.message.find(secret), std::string::npos) << e.message;
}

TEST_F(EntryTest, TheRealNameFormChecksTheNameAndTheNumberBeforeSending) {
    struct Case {
        const char* name;
        const char* id;
        const char* message;
    };
    // Each row breaks one rule. The number with month 13 ends in the digit its weighted sum calls
    // for (176 mod 11 is 0, giving 1), so only its date is wrong. The last row has a valid date,
    // but its sum of 167 leaves 2, which calls for X and not 1.
    const Case cases[] = {
        {"", "11010519491231002X", "请输入真实姓名"},
        {"  ", "11010519491231002X", "请输入真实姓名"},
        {"张三", "", "身份证号码应为18位"},
        {"张三", "1101051949123100", "身份证号码应为18位"},
        {"张三", "11010519491231002Y", "身份证号码只能包含数字和末位的X"},
        {"张三", "110105194913310021", "身份证号码中的出生日期有误"},
        {"张三", "110105194912310021", "身份证号码校验位有误"},
    };
    EntryGame* entry = Open();
    ASSERT_TRUE(RunUntil([&] { return Shown(entry->RealNamePanel); }));
    for (const Case& c : cases) {
        entry->text_name->SetText(c.name);
        entry->text_id->SetText(c.id);
        entry->btn_confirm->Click();
        EXPECT_EQ(entry->msg->Text(), c.message) << c.name << " / " << c.id;
    }
    Settle(0.2);
    // None of the seven refused entries may have been sent. The name from the last row stays in
    // the field, so changing the number alone makes the form valid below.
    EXPECT_EQ(Count("/v1/user/setidcard"), 0u);
    entry->text_id->SetText("11010519491231002x");  // a lower-case check character is the same number
    entry->btn_confirm->Click();
    EXPECT_TRUE(WaitFor("/v1/user/setidcard"));
}

TEST_F(EntryTest, AFailedLoginIsLoggedAndTriedAgainUntilItSucceeds) {
    publisher.SetReply("/v1/user/login", 503, R"({"errno":1099,"data":{},"msg":"maintenance"})");
    LogCapture log;
    EntryGame* entry = Open();
    ASSERT_TRUE(WaitFor("/v1/user/login"));
    Settle(0.2);
    // The logged address stops at the path: the query holds the signature, which the loop at the
    // end looks for in every entry.
    EXPECT_TRUE(
        log.Contains("ApiClient: GET /v1/user/login failed: status 503, errno 1099, msg \"maintenance\"",
                     LogLevel::Warning));
    ASSERT_NE(entry->offline_mark.get(), nullptr);
    EXPECT_FALSE(entry->offline_mark->ActiveSelf()) << "the server answered: not offline";
    ASSERT_TRUE(WaitFor("/v1/user/login", 2)) << "a second try after the first pause";
    publisher.SetReply("/v1/user/login", 200, R"({"data":{"need_real_name":0,"user_id":"u-7"}})");
    // The pauses between tries grow, so this wait gets more than the usual ten seconds.
    ASSERT_TRUE(RunUntil([&] { return entry->Initialised(); }, 15));
    EXPECT_TRUE(WaitFor("/v1/activity")) << "the rest of the entry flow follows";
    // How many tries failed depends on timing, so the count is taken now and compared with itself
    // later instead of with a fixed number.
    const size_t logins = Count("/v1/user/login");
    Settle(0.5);
    EXPECT_EQ(Count("/v1/user/login"), logins) << "no more tries once logged in";
    for (const LogEntry& e : log.Entries()) {
        EXPECT_EQ(e.message.find("sign="), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find(kKey), std::string::npos) << e.message;
    }
}

TEST_F(EntryTest, WithoutAServerTheOfflineMarkShowsUntilAReplyComes) {
    publisher.Server().Stop();
    LogCapture log;
    EntryGame* entry = Open();
    ASSERT_NE(entry->offline_mark.get(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return entry->offline_mark->ActiveSelf(); }));
    EXPECT_TRUE(log.Contains("ApiClient: GET /v1/user/login failed: ", LogLevel::Warning));
    entry->GiftCodePanel->gameObject()->SetActive(true);
    entry->text_code->SetText("SPRING");
    // The gift form answers even though no login has succeeded, and with no reply to quote it
    // shows a connection message of its own.
    entry->btn_confirm_gift->Click();
    ASSERT_TRUE(RunUntil([&] { return !entry->gift_msg->Text().empty(); }));
    EXPECT_EQ(entry->gift_msg->Text(), "网络连接失败，请稍后再试");
}

TEST_F(EntryTest, AGiftCodesOutcomeIsShownAndItsProductsCreditedOnce) {
    auto* money = Assets::Load<IntVariable>("assets/pickables/variables/Money");
    auto* gems = Assets::Load<IntVariable>("assets/pickables/variables/Gem");
    ASSERT_TRUE(money && gems);
    // Amounts are compared with these starting values, since the variables are loaded assets and
    // need not begin at zero.
    const int coins = money->RuntimeValue();
    const int gemsBefore = gems->RuntimeValue();
    EntryGame* entry = Open();
    ASSERT_TRUE(RunUntil([&] { return entry->Initialised(); }));
    entry->GiftCodePanel->gameObject()->SetActive(true);
    // Clears the message first, so that any text appearing afterwards belongs to this code; a
    // leftover message would end the wait at once. The result is false if no message shows up in
    // time.
    auto redeem = [&](const char* code) {
        entry->gift_msg->SetText("");
        entry->text_code->SetText(code);
        entry->btn_confirm_gift->Click();
        return RunUntil([&] { return !entry->gift_msg->Text().empty(); });
    };

    // The first two products map to the money and gem variables. The third has no counterpart in
    // the game: it is still listed to the player, but only logged as a warning.
    publisher.SetReply("/v1/user/giftcode", 200,
                       R"({"errno":0,"data":[{"product":"金币","num":100},{"product":"宝石","num":5},)"
                       R"({"product":"神秘宝箱","num":1}],"msg":"ok"})");
    LogCapture log;
    ASSERT_TRUE(redeem("SPRING"));
    EXPECT_EQ(entry->gift_msg->Text(), "领取成功：金币 ×100，宝石 ×5，神秘宝箱 ×1");
    EXPECT_EQ(money->RuntimeValue(), coins + 100);
    EXPECT_EQ(gems->RuntimeValue(), gemsBefore + 5);
    EXPECT_TRUE(log.Contains("the gift product '神秘宝箱' has no game resource", LogLevel::Warning));

    publisher.SetReply("/v1/user/giftcode", 409, R"({"errno":1302,"data":{},"msg":"礼包码已被使用"})");
    ASSERT_TRUE(redeem("SPRING"));
    EXPECT_EQ(entry->gift_msg->Text(), "礼包码已被使用");
    EXPECT_EQ(money->RuntimeValue(), coins + 100) << "a refused code grants nothing";
    EXPECT_TRUE(log.Contains("GET /v1/user/giftcode failed: status 409, errno 1302", LogLevel::Warning));

    // Refusals in the envelope of a 200 reply, and replies that say nothing a player can use.
    const std::pair<const char*, const char*> refusals[] = {
        {R"({"errno":1301,"data":[],"msg":"礼包码不存在"})", "礼包码不存在"},
        {R"({"errno":0,"data":[],"msg":"礼包码无效或已领取"})", "礼包码无效或已领取"},
        {R"({"errno":0,"data":[]})", "领取失败"},
        {"<html>busy</html>", "领取失败"},
    };
    for (const auto& [body, shown] : refusals) {
        publisher.SetReply("/v1/user/giftcode", 200, body);
        ASSERT_TRUE(redeem("NOPE"));
        EXPECT_EQ(entry->gift_msg->Text(), shown) << body;
    }
    EXPECT_EQ(money->RuntimeValue(), coins + 100);
    Settle(0.3);
    // One success, one 409 and four refusals make six, so each click sent exactly one request.
    EXPECT_EQ(Count("/v1/user/giftcode"), 6u) << "a redemption is never tried again by itself";
}

}  // namespace
