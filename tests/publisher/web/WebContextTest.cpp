// WebContext over real requests to a listener on this machine: what it reads from a request and what
// each reply sends.
#include <gtest/gtest.h>
#include <httplib.h>

#include <functional>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "publisher/web/WebContext.h"

namespace {

using Velmet::WebContext;

struct Point {
    int x = 0;
    std::string label;
    void Visit(Velmet::JsonVisitor& v) {
        Velmet::JsonMember(v, "x", x);
        Velmet::JsonMember(v, "label", label);
    }
};

// A listener whose one route hands each request to the test's function on a WebContext.
class WebContextTest : public ::testing::Test {
  protected:
    WebContextTest() {
        server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
        server.Post(".*", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
        // Binding comes before the thread starts, so the port is known here. The wait below then
        // keeps the test from sending a request, and the destructor from calling stop, before the
        // listener runs.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~WebContextTest() override {
        // stop makes listen_after_bind return, which lets the join finish. Both must happen before
        // the members go, as the handlers use them and destroying a thread that was not joined
        // ends the program.
        server.stop();
        thread.join();
    }
    // Runs on a thread of httplib, not on the test's. The lock is held while the test's function
    // runs, so that function must not take it again.
    void Handle(const httplib::Request& req, httplib::Response& res) {
        WebContext c = WebContext::Create(req, res);
        std::lock_guard lock(mutex);
        // Copied before the test's function runs, so what a reply changes in c itself does not
        // show in the copy.
        seen = c;
        // Asked for here, while the request still exists, and not later through the copy.
        ip = c.GetIP();
        if (handler) handler(c);
    }
    httplib::Client Client() const { return httplib::Client("127.0.0.1", port); }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    // Set it only while no request is under way. The tests do so between client calls, which block
    // until the reply has come, and httplib sends the reply after the handler has returned.
    std::function<void(WebContext&)> handler;
    WebContext seen;  // the last request's context, as created (its request is gone after the reply)
    std::string ip;
};

TEST_F(WebContextTest, ARequestWithoutTokenOrBodyReadsAsNoneAndEmpty) {
    handler = [](WebContext& c) { c.SendResponse(); };
    auto res = Client().Get("/score?id=3&name=a%20b");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(res->body.empty());
    EXPECT_EQ(seen.method, "GET");
    // The path loses its leading slash but keeps the query, still percent-encoded.
    EXPECT_EQ(seen.path, "score?id=3&name=a%20b");
    EXPECT_FALSE(seen.token);
    EXPECT_EQ(seen.GetClientID(), 0u);
    // Without a token no key matches.
    EXPECT_FALSE(seen.IsKeyValid("secret"));
    EXPECT_EQ(seen.data, "");
    EXPECT_EQ(seen.GetInt(), 0);
    EXPECT_FALSE(seen.GetBool());
    EXPECT_EQ(ip, "127.0.0.1");
}

TEST_F(WebContextTest, TokenBodyAndQueryHaveTypedReadings) {
    // Filled inside the handler because a query is looked up in the live request; the saved copy
    // serves only for the method, token and body readings.
    std::optional<std::string> id, name, absent;
    handler = [&](WebContext& c) {
        id = c.GetQuery("id");
        name = c.GetQuery("name");
        absent = c.GetQuery("none");
        c.SendResponse();
    };
    auto res = Client().Post("/score?id=3&name=a%20b", {{"Authorization", "12345"}},
                             R"({"x": 4, "label": "four"})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.token, "12345");
    EXPECT_EQ(seen.GetKey(), "12345");
    // The token doubles as the client's number when it is numeric. "Bearer abc" further down is
    // not, and gives 0.
    EXPECT_EQ(seen.GetClientID(), 12345u);
    EXPECT_TRUE(seen.IsKeyValid("12345"));
    // A key that is only the beginning of the token does not match.
    EXPECT_FALSE(seen.IsKeyValid("1234"));
    const auto point = seen.GetData<Point>();
    ASSERT_TRUE(point);
    EXPECT_EQ(point->x, 4);
    EXPECT_EQ(point->label, "four");
    EXPECT_EQ(id, "3");
    // Unlike the path, a query value is decoded: "a%20b" becomes "a b". A name that is not in the
    // query gives no value rather than an empty text.
    EXPECT_EQ(name, "a b");
    EXPECT_FALSE(absent);

    Client().Post("/n", {{"Authorization", "Bearer abc"}}, " 42 ", "text/plain");
    EXPECT_EQ(seen.GetInt(), 42);
    EXPECT_EQ(seen.GetInt64(), 42u);
    EXPECT_EQ(seen.GetClientID(), 0u);
    EXPECT_TRUE(seen.IsKeyValid("Bearer abc"));
    // Keys are compared with regard to case, whereas the boolean reading below accepts "TRUE".
    EXPECT_FALSE(seen.IsKeyValid("bearer abc"));
    Client().Post("/b", "TRUE", "text/plain");
    EXPECT_TRUE(seen.GetBool());
    Client().Post("/b", "1", "text/plain");
    EXPECT_FALSE(seen.GetBool());
}

TEST_F(WebContextTest, EachReplySendsItsStatusBodyAndTheThreeCrossOriginHeaders) {
    // Booleans go out capitalised, as "True" and "False". The three raw bytes include a zero, so
    // their length is given explicitly; without it the string would end after the first byte. An
    // error with an empty text still has status 400.
    const struct {
        std::function<void(WebContext&)> reply;
        int status;
        std::string body;
    } cases[] = {
        {[](WebContext& c) { c.SendResponse(true); }, 200, "True"},
        {[](WebContext& c) { c.SendResponse(false); }, 200, "False"},
        {[](WebContext& c) { c.SendResponse(-17); }, 200, "-17"},
        {[](WebContext& c) { c.SendResponse(uint64_t{18446744073709551615ull}); }, 200,
         "18446744073709551615"},
        {[](WebContext& c) { c.SendResponse("文字"); }, 200, "文字"},
        {[](WebContext& c) {
             c.SendResponse(Point{5, "five"});
         },
         200, R"({"x":5,"label":"five"})"},
        {[](WebContext& c) { c.SendResponse(std::string("\x01\x00\x02", 3), 202); }, 202,
         std::string("\x01\x00\x02", 3)},
        {[](WebContext& c) { c.SendError(""); }, 400, ""},
        {[](WebContext& c) { c.SendError("bad id"); }, 400, "bad id"},
        {[](WebContext& c) { c.SendResponse(); }, 200, ""},
    };
    for (const auto& c : cases) {
        handler = c.reply;
        auto res = Client().Get("/reply");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status) << c.body;
        EXPECT_EQ(res->body, c.body);
        EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "*");
        EXPECT_EQ(res->get_header_value("Access-Control-Allow-Methods"), "GET,HEAD,OPTIONS,POST,PUT");
        EXPECT_EQ(res->get_header_value("Access-Control-Allow-Headers"),
                  "Origin, X-Requested-With, Content-Type, Accept, Authorization");
        // A header added twice would still pass the value checks above, so the count is tested as
        // well.
        EXPECT_EQ(res->get_header_value_count("Access-Control-Allow-Origin"), 1u);
    }
}

TEST_F(WebContextTest, OnlyTheFirstReplyCountsAndALaterOneIsLoggedNotThrown) {
    qv::LogCapture log;
    bool finishedAfterFirst = false;
    // The second reply would have changed the status to 400 and the body to "second"; the client
    // must see 200 and "first". Finished is read between the two, to show that the first reply
    // alone completes the exchange.
    handler = [&](WebContext& c) {
        c.SendResponse("first");
        finishedAfterFirst = c.Finished();
        c.SendError("second");
        c.Close();
    };
    auto res = Client().Get("/twice");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "first");
    EXPECT_TRUE(finishedAfterFirst);
    EXPECT_TRUE(log.Contains("after the reply was finished"));

    // Closing without any reply still answers the client, with status 200 and an empty body.
    handler = [](WebContext& c) { c.Close(); };
    res = Client().Get("/closed");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(res->body.empty());
}

}  // namespace
