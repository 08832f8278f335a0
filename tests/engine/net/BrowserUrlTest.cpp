/*
 * Checks how addresses are escaped and split into origins, which of them are handed to a browser,
 * and how long a network delay holds a routine. The browser fixture puts a recording launcher in
 * place of the real one, so a test can see exactly what would be opened, and takes it out again at
 * the end. The headless test sets no launcher and relies on the headless switch, which it
 * restores. The delay test steps an engine by hand and compares simulated time with the wall
 * clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/Browser.h"
#include "engine/net/Delay.h"
#include "engine/net/Url.h"

using namespace qv;
using net::Browser;
using net::Url;

namespace {

TEST(UrlTest, QueryValuesAreEscapedByteByByte) {
    EXPECT_EQ(Url::EscapeDataString("AZaz09-_.~"), "AZaz09-_.~");
    EXPECT_EQ(Url::EscapeDataString("a b&c=d+e/f?g#h%"), "a%20b%26c%3Dd%2Be%2Ff%3Fg%23h%25");
    // Each of the two characters is three bytes in UTF-8, which gives six escapes.
    EXPECT_EQ(Url::EscapeDataString("张三"), "%E5%BC%A0%E4%B8%89");
    // The length is passed because the text begins with a null, where a plain C string would end.
    EXPECT_EQ(Url::EscapeDataString(std::string("\0\n", 2)), "%00%0A");
}

TEST(UrlTest, OriginsAndLoopbackHosts) {
    // Scheme and host come back in lower case, and with no port written https supplies 443.
    const auto o = Url::OriginOf("HTTPS://Api.Example.com/v1/x?y=1");
    ASSERT_TRUE(o);
    EXPECT_EQ(o->scheme, "https");
    EXPECT_EQ(o->host, "api.example.com");
    EXPECT_EQ(o->port, 443);
    EXPECT_EQ(Url::OriginOf("http://a:8080/")->port, 8080);
    EXPECT_FALSE(Url::OriginOf("/v1/user/login"));
    EXPECT_FALSE(Url::OriginOf(""));
    for (const char* host : {"localhost", "127.0.0.1", "127.1.2.3", "[::1]", "::1"})
        EXPECT_TRUE(Url::IsLoopbackHost(host)) << host;
    // The first name begins with "127." but is no IPv4 address, so matching the prefix alone would
    // not do.
    for (const char* host : {"127.evil.example", "example.com", "10.0.0.1", "::2"})
        EXPECT_FALSE(Url::IsLoopbackHost(host)) << host;
}

class BrowserTest : public ::testing::Test {
  protected:
    BrowserTest() {
        // The launcher captures this fixture, so it must not stay set once the fixture is gone.
        // Returning true makes OpenURL report success.
        Browser::SetLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~BrowserTest() override { Browser::SetLauncher(nullptr); }
    std::vector<std::string> opened;
};

TEST_F(BrowserTest, OnlyWebAddressesOpenAndTheyOpenNormalised) {
    EXPECT_TRUE(Browser::OpenURL("https://game.example/event?id=1"));
    EXPECT_TRUE(Browser::OpenURL("http://game.example/a b\"<x>"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://game.example/event?id=1");
    // The space, quote and angle brackets reach the launcher percent-escaped.
    EXPECT_EQ(opened[1], "http://game.example/a%20b%22%3Cx%3E");
}

TEST_F(BrowserTest, EverythingElseIsRefusedWithALogLine) {
    const char* refused[] = {"file:///etc/passwd",
                             "javascript:alert(1)",
                             "ftp://game.example/x",
                             "xdg-open /etc/passwd",
                             "; rm -rf ~",
                             "calc.exe",
                             "",
                             "https://",
                             "data:text/html,<script>x</script>"};
    for (const char* url : refused) {
        // A new capture for each address keeps the count at one error per refusal.
        LogCapture log;
        EXPECT_FALSE(Browser::OpenURL(url)) << url;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << url;
        EXPECT_TRUE(log.Contains("only http and https addresses are opened")) << url;
    }
    EXPECT_TRUE(opened.empty());
}

TEST(BrowserHeadlessTest, AHeadlessRunStartsNoBrowser) {
    // The switch outlives this test, so its old value is put back at the end.
    const bool was = Application::IsHeadless();
    Application::SetHeadless(true);
    LogCapture log;
    EXPECT_FALSE(Browser::OpenURL("https://game.example/"));
    EXPECT_TRUE(log.Contains("headless run opens no browser", LogLevel::Info));
    Application::SetHeadless(was);
}

TEST(DelayTest, ADelayWaitsAtLeastItsWallClockTimeWhateverTheFrameDelta) {
    Engine engine;
    struct Sleeper : Component {
        // Zero doubles as "still asleep", which the loop below waits on.
        double woke = 0;
        Routine Sleep() {
            co_await net::Delay(50);
            woke = Time::SteadySeconds();
        }
    };
    auto* sleeper = GameObject::Create("sleeper")->AddComponent<Sleeper>();
    const double start = Time::SteadySeconds();
    sleeper->StartRoutine(sleeper->Sleep());
    engine.Frame(1.f);  // a long simulated frame does not end it
    EXPECT_EQ(sleeper->woke, 0);
    while (sleeper->woke == 0) engine.Frame(1.f / 60.f);
    // The delay of 50 is in milliseconds, the clock in seconds. There is no upper limit, since a
    // busy machine may wake the routine late.
    EXPECT_GE(sleeper->woke - start, 0.05);
}

}  // namespace
