// WebContext and WebReply over real requests to the server's listener on this machine (plain HTTP): what
// the context reads from a request and what each reply sends once the listener has written it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <functional>
#include <mutex>
#include <thread>

#include "publisher/server/HttpListener.h"
#include "publisher/server/WebContext.h"
#include "publisher/server/WebReply.h"

namespace {

using Velmet::server::HttpHandler;
using Velmet::server::HttpListener;
using Velmet::server::ListenerOptions;
using Velmet::server::WebContext;
using Velmet::server::WebReply;

struct Point {
    int x = 0;
    std::string label;
    void Visit(Velmet::wire::JsonVisitor& v) {
        Velmet::wire::JsonMember(v, "x", x);
        Velmet::wire::JsonMember(v, "label", label);
    }
};

ListenerOptions PlainOnAnyPort() {
    ListenerOptions o;
    o.tls = false;
    o.loops = 2;
    return o;
}

// A listener that hands each request to the test's function on a WebContext.
class WebContextTest : public ::testing::Test, public HttpHandler {
  protected:
    WebContextTest() : listener(PlainOnAnyPort(), *this) {
        port = listener.Bind();
        listener.Start();
    }
    ~WebContextTest() override { listener.Stop(); }

    WebReply Handle(const WebContext& c) override {
        std::lock_guard lock(mutex);
        seen = c;
        ip = c.GetIP();
        return handler ? handler(c) : WebReply::Empty();
    }
    bool Blocking(const WebContext& c) const override { return c.path.starts_with("pool"); }
    WebReply Refusal(int status) const override {
        return WebReply::Bytes("refused", status, WebReply::kText);
    }
    void Served(const WebContext&, const WebReply&, double) override {}
    void LimitHit(Limit, const std::string&) override {}

    httplib::Client Client() const { return httplib::Client("127.0.0.1", port); }

    HttpListener listener;
    int port = 0;
    std::mutex mutex;
    std::function<WebReply(const WebContext&)> handler;
    WebContext seen;  // the last request's context, as created
    std::string ip;
};

TEST_F(WebContextTest, ARequestWithoutTokenOrBodyReadsAsNoneAndEmpty) {
    handler = [](const WebContext&) { return WebReply::Empty(); };
    auto res = Client().Get("/score?id=3&name=a%20b");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(res->body.empty());
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.path, "score?id=3&name=a%20b");
    EXPECT_FALSE(seen.token);
    EXPECT_EQ(seen.GetClientID(), 0u);
    EXPECT_FALSE(seen.IsKeyValid("secret"));
    EXPECT_EQ(seen.data, "");
    EXPECT_EQ(seen.GetInt(), 0);
    EXPECT_FALSE(seen.GetBool());
    EXPECT_EQ(ip, "127.0.0.1");
}

TEST_F(WebContextTest, TokenBodyAndQueryHaveTypedReadings) {
    std::optional<std::string> id, name, absent;
    handler = [&](const WebContext& c) {
        id = c.GetQuery("id");
        name = c.GetQuery("name");
        absent = c.GetQuery("none");
        return WebReply::Empty();
    };
    auto res = Client().Post("/score?id=3&name=a%20b", {{"Authorization", "12345"}},
                             R"({"x": 4, "label": "four"})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.token, "12345");
    EXPECT_EQ(seen.GetKey(), "12345");
    EXPECT_EQ(seen.GetClientID(), 12345u);
    EXPECT_TRUE(seen.IsKeyValid("12345"));
    EXPECT_FALSE(seen.IsKeyValid("1234"));
    const auto point = seen.GetData<Point>();
    ASSERT_TRUE(point);
    EXPECT_EQ(point->x, 4);
    EXPECT_EQ(point->label, "four");
    EXPECT_EQ(id, "3");
    EXPECT_EQ(name, "a b");
    EXPECT_FALSE(absent);

    Client().Post("/n", {{"Authorization", "Bearer abc"}}, " 42 ", "text/plain");
    EXPECT_EQ(seen.GetInt(), 42);
    EXPECT_EQ(seen.GetInt64(), 42u);
    EXPECT_EQ(seen.GetClientID(), 0u);
    EXPECT_TRUE(seen.IsKeyValid("Bearer abc"));
    EXPECT_FALSE(seen.IsKeyValid("bearer abc"));
    Client().Post("/b", "TRUE", "text/plain");
    EXPECT_TRUE(seen.GetBool());
    Client().Post("/b", "1", "text/plain");
    EXPECT_FALSE(seen.GetBool());
}

TEST_F(WebContextTest, EachReplySendsItsStatusBodyAndTheThreeCrossOriginHeaders) {
    const struct {
        std::function<WebReply()> reply;
        int status;
        std::string body;
    } cases[] = {
        {[] { return WebReply::Of(true); }, 200, "True"},
        {[] { return WebReply::Of(false); }, 200, "False"},
        {[] { return WebReply::Of(-17); }, 200, "-17"},
        {[] { return WebReply::Of(uint64_t{18446744073709551615ull}); }, 200, "18446744073709551615"},
        {[] { return WebReply::Of("文字"); }, 200, "文字"},
        {[] {
             return WebReply::Of(Point{5, "five"});
         },
         200, R"({"x":5,"label":"five"})"},
        {[] { return WebReply::Bytes(std::string("\x01\x00\x02", 3), 202); }, 202,
         std::string("\x01\x00\x02", 3)},
        {[] { return WebReply::Error(""); }, 400, ""},
        {[] { return WebReply::Error("bad id"); }, 400, "bad id"},
        {[] { return WebReply::Empty(); }, 200, ""},
    };
    for (const auto& c : cases) {
        handler = [&](const WebContext&) { return c.reply(); };
        auto res = Client().Get("/reply");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status) << c.body;
        EXPECT_EQ(res->body, c.body);
        EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "*");
        EXPECT_EQ(res->get_header_value("Access-Control-Allow-Methods"), "GET,HEAD,OPTIONS,POST,PUT");
        EXPECT_EQ(res->get_header_value("Access-Control-Allow-Headers"),
                  "Origin, X-Requested-With, Content-Type, Accept, Authorization");
        EXPECT_EQ(res->get_header_value_count("Access-Control-Allow-Origin"), 1u);
    }
}

TEST_F(WebContextTest, AReplysOwnHeadersAreSentBesideTheCrossOriginOnes) {
    std::optional<std::string_view> etag;
    handler = [&](const WebContext& c) {
        etag = c.GetHeader("if-none-match");
        WebReply r = WebReply::Empty();
        r.status = 304;
        return r.Header("ETag", "\"abc\"");
    };
    auto res = Client().Get("/picture", {{"If-None-Match", "\"abc\""}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 304);
    EXPECT_TRUE(res->body.empty());
    EXPECT_EQ(res->get_header_value("ETag"), "\"abc\"");
    EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_TRUE(etag.has_value());

    handler = [](const WebContext& c) { return WebReply::Of(c.GetQuery("q").value_or("none")); };
    res = Client().Get("/q?a=1&q=x%2By%20z&q=second");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "x+y z");  // the first value, decoded
    res = Client().Get("/q?q");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "");
    // Handled on the blocking pool, answered from the loop.
    res = Client().Get("/pool?q=z");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "z");
    // HEAD: the headers of the reply without its body.
    handler = [](const WebContext&) { return WebReply::Of("four"); };
    res = Client().Head("/q");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Length"), "4");
    EXPECT_TRUE(res->body.empty());
}

}  // namespace
