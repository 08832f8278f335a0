// The publisher's services in the real game, booted headless against a publisher server on this machine
// (HTTPS with a certificate authority of the test's own, the signing key in publisher.json): the town
// opens, the installation logs in, the real-name form is filled in by typing and confirmed, the banners
// show their pictures and open their links, and a gift code is redeemed from the town's gift button.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/net/Browser.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITexture.h"
#include "gameplay/data/IntVariable.h"
#include "publisher/client/ActivitySlot.h"
#include "publisher/client/EntryGame.h"
#include "tests/scenarios/Scenario.h"
#include "tests/support/FakePublisher.h"
#include "tests/support/TempDir.h"

namespace qv {
namespace {

constexpr const char* kKey = "scenario-signing-key";

class PublisherScenario : public ::testing::Test {
  protected:
    PublisherScenario() {
        Velmet::EntryGame::first_in = true;
        net::Browser::SetLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        publisher.Start();
        data.Write("publisher.json", std::string(R"({ "key": ")") + kKey + R"(", "package_id": "7" })");
    }
    ~PublisherScenario() override { net::Browser::SetLauncher(nullptr); }

    test::Scenario::Options Options() const {
        test::Scenario::Options o;
        o.dataDir = data.String();
        o.publisherUrl = publisher.Origin();
        o.publisherCa = publisher.CaFile();
        return o;
    }

    // Steps frames paced in real time (the server answers in real time) until the predicate holds.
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
    size_t Count(const char* path) const { return publisher.Requests(path).size(); }
    static int Money() {
        return Assets::Load<IntVariable>("assets/pickables/variables/Money")->RuntimeValue();
    }

    test::TempDir data{"qv_publisher_scenario"};
    test::FakePublisher publisher{kKey};
    std::vector<std::string> opened;
};

TEST_F(PublisherScenario, LoginRealNameBannersAndAGiftCode) {
    test::Scenario s(Options());
    ASSERT_TRUE(WaitFor(s, [&] { return GameObject::Find("Player") != nullptr; })) << "the town never opened";
    const std::string screen = "Entry Screen/";

    // The server wants the real-name check: the form covers the town and the joystick is gone.
    ASSERT_TRUE(WaitFor(s, [&] { return Showing(s, screen + "Real Name Panel"); }));
    EXPECT_EQ(Preferences::GetString("user_id"), "u-1001");
    EXPECT_FALSE(Showing(s, "UI/Joystick"));
    const Vec3 before = s.Find("Player")->transform()->Position();
    s.Press({640.f, 120.f});
    s.Step();
    s.DragTo({640.f, 300.f});
    s.RunFor(0.5);
    s.Release();
    s.Step();
    EXPECT_LT(glm::length(s.Find("Player")->transform()->Position() - before), 0.05f)
        << "the joystick steered";

    s.Tap(CentreOf(s, screen + "Real Name Panel/Name"));
    s.Type("李华");
    s.Tap(CentreOf(s, screen + "Real Name Panel/Id"));
    s.Type("1101051949123100");  // two digits short: refused by the form itself, nothing is sent
    s.Tap(CentreOf(s, screen + "Real Name Panel/Confirm"));
    auto* msg = s.Get<UIText>(screen + "Real Name Panel/Msg");
    ASSERT_TRUE(WaitFor(s, [&] { return msg && !msg->Text().empty(); }));
    EXPECT_EQ(msg->Text(), "身份证号码应为18位");
    EXPECT_EQ(Count("/v1/user/setidcard"), 0u);
    s.Tap(CentreOf(s, screen + "Real Name Panel/Id"));
    s.TypeAndTap("2X", CentreOf(s, screen + "Real Name Panel/Confirm"));  // in the same frame
    ASSERT_TRUE(WaitFor(s, [&] { return !Showing(s, screen + "Real Name Panel"); }));
    const auto checks = publisher.Requests("/v1/user/setidcard");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].Param("id_card"), "11010519491231002X") << "every typed character, tapped at once";
    EXPECT_EQ(checks[0].Param("true_name"), "李华");

    // The banners: three slots with their pictures; a banner opens its link in the browser.
    ASSERT_TRUE(WaitFor(s, [&] { return Showing(s, screen + "Activities Panel"); }));
    auto pictured = [&](int i) {
        auto* image = s.Get<UIImage>(screen + "Activities Panel/Slots/Slot " + std::to_string(i) + "/Image");
        return image && image->Texture();
    };
    ASSERT_TRUE(WaitFor(s, [&] { return pictured(1) && pictured(2) && pictured(3); }));
    EXPECT_EQ(s.Get<UIImage>(screen + "Activities Panel/Slots/Slot 2/Image")->Texture()->width, 64);
    s.Tap(CentreOf(s, screen + "Activities Panel/Slots/Slot 2/Jump"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://game.example/event/2"}));
    s.Tap(CentreOf(s, screen + "Activities Panel/Close"));
    EXPECT_FALSE(Showing(s, screen + "Activities Panel"));
    EXPECT_TRUE(Showing(s, "UI/Joystick"));

    // A gift code from the town's gift button.
    const int moneyBefore = Money();
    s.Tap(CentreOf(s, screen + "Account Button"));  // the gift button is under it
    s.Tap(CentreOf(s, screen + "Gift Button"));
    ASSERT_TRUE(Showing(s, screen + "Gift Code Panel"));
    s.Tap(CentreOf(s, screen + "Gift Code Panel/Code"));
    s.Type("NEW&YEAR 2025");
    s.Tap(CentreOf(s, screen + "Gift Code Panel/Confirm"));
    ASSERT_TRUE(WaitFor(s, [&] { return Count("/v1/user/giftcode") == 1; }));
    EXPECT_EQ(publisher.Requests("/v1/user/giftcode")[0].Param("code"), "NEW&YEAR 2025");
    // What the code granted shows under it, and the coins are the player's.
    auto* giftMsg = s.Get<UIText>(screen + "Gift Code Panel/Msg");
    ASSERT_TRUE(WaitFor(s, [&] { return giftMsg && !giftMsg->Text().empty(); }));
    EXPECT_EQ(giftMsg->Text(), "领取成功：金币 ×100");
    EXPECT_EQ(Money(), moneyBefore + 100);
    s.Tap(CentreOf(s, screen + "Gift Code Panel/Close"));
    EXPECT_FALSE(Showing(s, screen + "Gift Code Panel"));

    EXPECT_EQ(Count("/v1/user/login"), 1u);
    for (const auto& r : publisher.Requests()) {
        EXPECT_TRUE(r.signed_ok) << r.path;
        EXPECT_EQ(r.Param("package_id"), "7");
        EXPECT_EQ(r.Param("user_id"), r.path == "/v1/user/login" ? "" : "u-1001");
    }
}

TEST_F(PublisherScenario, WithNoServerTheTownPlaysOn) {
    publisher.Server().Stop();
    test::Scenario s(Options());
    ASSERT_TRUE(WaitFor(s, [&] { return GameObject::Find("Player") != nullptr; }));
    s.RunFor(1.0);
    EXPECT_FALSE(Showing(s, "Entry Screen/Real Name Panel"));
    EXPECT_FALSE(Showing(s, "Entry Screen/Activities Panel"));
    EXPECT_TRUE(Showing(s, "UI/Joystick"));
    EXPECT_TRUE(Velmet::EntryGame::first_in);
}

}  // namespace
}  // namespace qv
