// The game against the real publisher account server on this machine, set up the way a developer does
// it ("publisher init": a development certificate authority, the server's keys and the game's
// publisher.json), on a free port and a fresh database: the installation logs in, the real-name form is
// refused for a wrong check digit and passes with the right one, the banners show the pictures the
// same server serves, and a gift code is redeemed once. The next run logs straight in to the banners.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/net/Browser.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITexture.h"
#include "gameplay/data/IntVariable.h"
#include "publisher/client/EntryGame.h"
#include "publisher/server/Admin.h"
#include "publisher/server/DevSetup.h"
#include "publisher/server/PublisherServer.h"
#include "publisher/server/RequestLog.h"
#include "publisher/server/ServerSettings.h"
#include "publisher/server/Storage.h"
#include "tests/scenarios/Scenario.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPictures.h"

namespace qv {
namespace {

using namespace Velmet::server;

class PublisherServerScenario : public ::testing::Test {
  protected:
    PublisherServerScenario() {
        Velmet::EntryGame::first_in = true;
        net::Browser::SetLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        DevSetup::Options o;
        o.data_folder = dir / "server";
        o.game_data_folder = dir / "game";
        DevSetup::Init(o);

        settings = ServerSettings::Load(dir / "server");
        settings.port = 0;
        settings.metrics_port = 0;
        settings.threads = 8;
        storage = OpenStorage({settings.SqlitePath(), "", 4});
        Admin admin(*storage);
        dir.Write("banners/1.png", test::Png(64, 32, 230, 120, 30));
        dir.Write("banners/2.jpg", test::Jpeg(80, 40, 40, 120, 220));
        dir.Write("banners/3.png", test::Png(32, 32, 60, 180, 60));
        for (int i = 1; i <= 3; ++i)
            admin.AddActivityWithPicture(dir / ("banners/" + std::to_string(i) + (i == 2 ? ".jpg" : ".png")),
                                         "https://game.example/event/" + std::to_string(i), i);
        admin.AddGiftCode("NEW&YEAR 2025", {{"金币", 100}});
        log = std::make_unique<RequestLog>([this](const std::string& line) {
            std::lock_guard lock(logMutex);
            logLines.push_back(line);
        });
        server = std::make_unique<PublisherServer>(settings, *storage, log.get());
        server->Start();
    }
    ~PublisherServerScenario() override {
        server->Stop();
        net::Browser::SetLauncher(nullptr);
    }

    test::Scenario::Options Options() const {
        test::Scenario::Options o;
        o.dataDir = dir / "game";  // publisher.json from the set-up: package, key and the CA to trust
        o.publisherUrl = server->Origin();
        return o;
    }
    static bool WaitFor(test::Scenario& s, const std::function<bool()>& done, double seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            s.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    static Vec2 CentreOf(test::Scenario& s, const std::string& path) {
        GameObject* go = s.Find(path);
        EXPECT_NE(go, nullptr) << path;
        auto* element = go ? go->GetComponent<UIElement>() : nullptr;
        return element ? element->ScreenRect().Center() : Vec2(-1.f);
    }
    static bool Showing(test::Scenario& s, const std::string& path) { return s.Find(path) != nullptr; }
    static bool Pictured(test::Scenario& s, int slot) {
        auto* image =
            s.Get<UIImage>("Entry Screen/Activities Panel/Slots/Slot " + std::to_string(slot) + "/Image");
        return image && image->Texture();
    }

    // Requests the server has answered, by a part of their log line.
    size_t Count(const std::string& part) {
        std::lock_guard lock(logMutex);
        size_t n = 0;
        for (const std::string& line : logLines) n += line.find(part) != std::string::npos;
        return n;
    }

    test::TempDir dir{"qv_publisher_server_scenario"};
    std::mutex logMutex;
    std::vector<std::string> logLines;
    std::unique_ptr<RequestLog> log;
    ServerSettings settings;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<PublisherServer> server;
    std::vector<std::string> opened;
};

TEST_F(PublisherServerScenario, LoginRealNameBannersAndAGiftCodeAgainstTheRealServer) {
    const std::string panel = "Entry Screen/Real Name Panel/";
    std::string user;
    {
        test::Scenario s(Options());
        ASSERT_TRUE(WaitFor(s, [&] { return GameObject::Find("Player") != nullptr; }))
            << "the town never opened";

        // A new installation: the server makes a user and asks for the real-name check.
        ASSERT_TRUE(WaitFor(s, [&] { return Showing(s, "Entry Screen/Real Name Panel"); }));
        user = Preferences::GetString("user_id");
        ASSERT_TRUE(storage->FindUser(user)) << user;
        EXPECT_FALSE(storage->FindUser(user)->real_name_passed);

        s.Tap(CentreOf(s, panel + "Name"));
        s.Type("李华");
        s.Tap(CentreOf(s, panel + "Id"));
        s.Type("110105194912310021");  // the check digit should be X
        s.Tap(CentreOf(s, panel + "Confirm"));
        auto* msg = s.Get<UIText>(panel + "Msg");
        ASSERT_TRUE(WaitFor(s, [&] { return msg && !msg->Text().empty(); }));
        EXPECT_EQ(msg->Text(), "身份证号码校验位有误");
        EXPECT_TRUE(Showing(s, "Entry Screen/Real Name Panel"));
        EXPECT_FALSE(storage->FindUser(user)->real_name_passed);

        s.Tap(CentreOf(s, panel + "Id"));
        s.PressKey(Key::Backspace);
        s.Type("X");
        s.Tap(CentreOf(s, panel + "Confirm"));
        ASSERT_TRUE(WaitFor(s, [&] { return !Showing(s, "Entry Screen/Real Name Panel"); }));
        EXPECT_TRUE(storage->FindUser(user)->real_name_passed);

        // The banners, with the pictures this server keeps, in their order; one opens its link.
        ASSERT_TRUE(WaitFor(s, [&] { return Pictured(s, 1) && Pictured(s, 2) && Pictured(s, 3); }));
        const auto* second = s.Get<UIImage>("Entry Screen/Activities Panel/Slots/Slot 2/Image");
        EXPECT_EQ(second->Texture()->width, 80);
        EXPECT_EQ(second->Texture()->height, 40);
        s.Tap(CentreOf(s, "Entry Screen/Activities Panel/Slots/Slot 3/Jump"));
        EXPECT_EQ(opened, (std::vector<std::string>{"https://game.example/event/3"}));
        s.Tap(CentreOf(s, "Entry Screen/Activities Panel/Close"));

        // The gift code, twice: granted once, and the player sees both outcomes.
        auto* money = Assets::Load<IntVariable>("assets/pickables/variables/Money");
        const int coins = money->RuntimeValue();
        const char* const outcomes[] = {"领取成功：金币 ×100", "礼包码无效或已领取"};
        for (int attempt = 0; attempt < 2; ++attempt) {
            s.Tap(CentreOf(s, "Entry Screen/Account Button"));  // the gift button is under it
            s.Tap(CentreOf(s, "Entry Screen/Gift Button"));
            ASSERT_TRUE(Showing(s, "Entry Screen/Gift Code Panel"));
            s.Tap(CentreOf(s, "Entry Screen/Gift Code Panel/Code"));
            auto* code = s.Get<UIInputField>("Entry Screen/Gift Code Panel/Code");
            ASSERT_NE(code, nullptr);
            if (code->Text() != "NEW&YEAR 2025") s.Type("NEW&YEAR 2025");
            s.Tap(CentreOf(s, "Entry Screen/Gift Code Panel/Confirm"));
            auto* outcome = s.Get<UIText>("Entry Screen/Gift Code Panel/Msg");
            ASSERT_TRUE(WaitFor(s, [&] { return outcome && outcome->Text() == outcomes[attempt]; }))
                << (outcome ? outcome->Text() : "no message");
            EXPECT_EQ(money->RuntimeValue(), coins + 100) << attempt;
            s.Tap(CentreOf(s, "Entry Screen/Gift Code Panel/Close"));
        }
        ASSERT_TRUE(WaitFor(s, [&] { return Count(R"("path":"/v1/user/giftcode","status":200)") == 2; }));
        EXPECT_EQ(storage->GiftCodes()[0].redemptions, 1);
        EXPECT_EQ(storage->Counts().redemptions, 1);
        EXPECT_TRUE(Showing(s, "UI/Joystick"));
    }

    // The next run of the game: the same user, checked already, straight to the banners.
    Velmet::EntryGame::first_in = true;
    test::Scenario again(Options());
    ASSERT_TRUE(WaitFor(again, [&] { return Pictured(again, 1); }));
    EXPECT_FALSE(Showing(again, "Entry Screen/Real Name Panel"));
    EXPECT_EQ(Preferences::GetString("user_id"), user);
    EXPECT_EQ(storage->Counts().users, 1);
}

}  // namespace
}  // namespace qv
