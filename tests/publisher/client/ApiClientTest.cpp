/*
 * Sends requests to a local HTTPS server through the client layer and checks what comes back. Each
 * send is a routine on the Sender component: it awaits the reply, which fills the sender's
 * response, and then raises a done flag that the tests wait for by stepping frames. The client and
 * the sender sit on separate game objects, so a test can destroy the client while the sending
 * routine lives on. Tests about timing, lifetime or logging start routines themselves, and the
 * last test only inspects built requests without sending them.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "publisher/client/ApiClient.h"
#include "publisher/client/HeadResponse.h"
#include "publisher/client/WebRequest.h"
#include "publisher/client/WebResponse.h"
#include "publisher/client/WebTool.h"
#include "tests/publisher/PublisherFixture.h"

using namespace qv;
using namespace qv::test;
using namespace Velmet;

namespace {

// Runs one send through the client as a routine of its own.
struct Sender : Component {
    // Handed to the awaited send and read afterwards, so it has to outlive the routine; as a
    // member of the component running the routine, it does.
    WebResponse response;
    // Raised only after the await returns, so true means the response is filled in. It is never
    // lowered here; whoever starts another send must do that first.
    bool done = false;
    // The arguments are taken by value because the coroutine keeps them in its own frame while
    // suspended; a reference to a caller's local could dangle by then.
    Routine Send(ApiClient* client, WebRequest::Request request) {
        co_await client->SendRequest(std::move(request), response);
        done = true;
    }
    Routine Send(ApiClient* client, std::string url, std::string method, std::string json) {
        co_await client->SendRequest(std::move(url), std::move(method), std::move(json), response);
        done = true;
    }
    // Goes through WebTool directly, with no ApiClient involved.
    Routine Plain(std::string url) {
        co_await WebTool::SendRequest(std::move(url), response);
        done = true;
    }
    Routine Plain(WebRequest::Request request) {
        co_await WebTool::SendRequest(std::move(request), response);
        done = true;
    }
};

class ApiClientTest : public PublisherTest {
  protected:
    void SetUp() override {
        auto& r = server.Routes();
        r.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(R"({"error":"no such user"})", "application/json");
        });
        r.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        // The body is deliberately neither empty nor JSON, which separates this case from /broken,
        // where the transport's status line serves as the error text.
        r.Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
            res.status = 502;
            res.set_content("<html>bad gateway</html>", "text/html");
        });
        r.Get("/ok",
              [](const httplib::Request&, httplib::Response& res) { res.set_content("42", "text/plain"); });
        r.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            server.Hang();
            res.set_content("late", "text/plain");
        });
        // Records each request as it came over the wire. Handlers run on the server's threads,
        // hence the lock; tests read the list after the reply has come back, when the handler has
        // already stored its entry.
        auto echo = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            seen.push_back(req);
            res.set_content(req.body, "text/plain");
        };
        r.Get("/echo", echo);
        r.Post("/echo", echo);
        // httplib answers HEAD requests from GET routes: the 1234 bytes set here give the
        // Content-Length, but are not transmitted.
        r.Get("/banner.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Last-Modified", "Sun, 06 Nov 1994 08:49:37 GMT");
            res.set_content(std::string(1234, 'x'), "image/png");
        });
        server.Start();
        client = GameObject::Create("Api")->AddComponent<ApiClient>();
        client->server_url = server.Origin();
        sender = GameObject::Create("Sender")->AddComponent<Sender>();
    }

    // Returns a reference to the sender's one response, so the next call overwrites what an
    // earlier result showed; check it before sending again. If no reply comes in time, the
    // expectation fails but the old contents are still returned.
    const WebResponse& Send(const std::string& path, const std::string& method = "GET",
                            const std::string& json = "") {
        // A flag left true by the previous send would end the wait below before a single frame had
        // run.
        sender->done = false;
        sender->StartRoutine(sender->Send(client, server.Url(path), method, json));
        EXPECT_TRUE(RunUntil([&] { return sender->done; })) << path;
        return sender->response;
    }

    std::mutex mutex;
    std::vector<httplib::Request> seen;
    ApiClient* client = nullptr;
    Sender* sender = nullptr;
};

// Reads the same error text three ways: from the response by the static helper, from the client's
// last error, and from the response itself. For /garbage all three are empty although the status
// is 502, because a body that cannot be parsed does not fall back to the status line.
TEST_F(ApiClientTest, FailuresComeBackAsResponsesWithTheirErrorText) {
    struct Case {
        const char* path;
        int64_t status;
        const char* error;  // what GetError gives
    } cases[] = {
        {"/missing", 404, "no such user"},                       // the body's error member
        {"/broken", 500, "HTTP/1.1 500 Internal Server Error"},  // an empty body: the transport's text
        {"/garbage", 502, ""},                                   // a body that is not JSON: none
    };
    for (const Case& c : cases) {
        const WebResponse& r = Send(c.path);
        EXPECT_FALSE(r.success) << c.path;
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_EQ(ApiClient::GetError(r), c.error) << c.path;
        EXPECT_EQ(client->GetLastError(), c.error) << c.path;
        EXPECT_EQ(r.GetError(), c.error) << c.path;
    }
    const WebResponse& ok = Send("/ok");
    EXPECT_TRUE(ok.success);
    EXPECT_EQ(ok.GetInt(), 42);
    EXPECT_EQ(client->GetLastError(), "");
    EXPECT_FALSE(client->IsBusy());
}

TEST_F(ApiClientTest, APostWithoutJsonCarriesNoBodyAndAGetNeverDoes) {
    Send("/echo", "POST", "");
    Send("/echo", "POST", R"({"a":1})");
    Send("/echo", "GET", R"({"a":1})");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].body, "");
    EXPECT_EQ(seen[1].body, R"({"a":1})");
    EXPECT_EQ(seen[2].body, "");
    // The type header is there even on the two requests that carry no body.
    for (const auto& req : seen) EXPECT_EQ(req.get_header_value("Content-Type"), "application/json");
}

// The client's own limit (3 s) ends the request before the transport's, which it raised to 4 s.
TEST_F(ApiClientTest, AHangingRequestEndsByItsOwnTimeOutAndTheRoutineResumesThen) {
    auto request = WebRequest::Create(server.Url("/hang"));
    request->SetTimeout(3);
    // Ownership moves into the routine below, so this pointer is good only while that routine is
    // waiting; it is used after one frame, long before the 3 s limit.
    net::HttpRequest* raw = request.get();
    const double start = Time::SteadySeconds();
    sender->StartRoutine(sender->Send(client, std::move(request)));
    engine.Frame(1.f / 60.f);
    EXPECT_EQ(raw->Timeout(), 3);  // no second time-out of the client's own
    EXPECT_TRUE(client->IsBusy());
    ASSERT_TRUE(RunUntil([&] { return sender->done; }));
    const double elapsed = Time::SteadySeconds() - start;
    EXPECT_GE(elapsed, 3.0);
    EXPECT_LT(elapsed, 6.0);
    const WebResponse& r = sender->response;
    EXPECT_FALSE(r.success);
    // No HTTP status ever arrived, which reads as 0.
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
    EXPECT_NE(r.error, "Request aborted");  // the transport's time-out
    EXPECT_EQ(client->GetLastError(), r.error);
    EXPECT_FALSE(client->IsBusy());
}

TEST_F(ApiClientTest, TheSendingRoutineResumesInTheFrameTheReplyArrives) {
    for (const bool plain : {false, true}) {
        sender->done = false;
        auto request = WebRequest::Create(server.Url("/ok"));
        // Dangles once the routine has ended. The wait below tests done first, so short-circuiting
        // keeps it from being read after that.
        const net::HttpRequest* raw = request.get();
        sender->StartRoutine(plain ? sender->Plain(std::move(request))
                                   : sender->Send(client, std::move(request)));
        // The request lives until the routine ends, so it is looked at only while the routine waits.
        ASSERT_TRUE(RunUntil([&] { return sender->done || raw->IsDone(); })) << plain;
        // The frame that handed the reply over also resumed the routine.
        EXPECT_TRUE(sender->done) << plain;
        EXPECT_EQ(sender->response.data, "42");
    }
}

TEST_F(ApiClientTest, AClientGoneMidRequestLeavesTheRequestToEndOnItsOwn) {
    sender->StartRoutine(sender->Send(client, server.Url("/ok"), "GET", ""));
    // Only the client's object goes; the routine was started on the sender and can still finish
    // and deliver the response.
    Object::Destroy(client->gameObject());
    ASSERT_TRUE(RunUntil([&] { return sender->done; }));
    EXPECT_TRUE(sender->response.success);
}

TEST_F(ApiClientTest, TheFirstClientIsTheOneInUseUntilItIsGone) {
    EXPECT_EQ(ApiClient::Get(), client);
    GameObject* second = GameObject::Create("Second Api");
    auto* other = second->AddComponent<ApiClient>();
    other->server_url = "https://other.example";
    EXPECT_EQ(ApiClient::Get(), client);
    EXPECT_EQ(ApiClient::ServerURL(), server.Origin());
    Object::Destroy(client->gameObject());
    // The second client is expected to take over only after a frame has followed the Destroy call.
    engine.Frame(1.f / 60.f);
    EXPECT_EQ(ApiClient::Get(), other);
    EXPECT_EQ(ApiClient::ServerURL(), "https://other.example");
}

// The failure is expected at Info level, and its text is the status line because /broken sends no
// body.
TEST_F(ApiClientTest, ThePlainSendLogsATransportFailure) {
    LogCapture log;
    sender->StartRoutine(sender->Plain(server.Url("/broken")));
    ASSERT_TRUE(RunUntil([&] { return sender->done; }));
    EXPECT_EQ(sender->response.status, 500);
    EXPECT_TRUE(log.Contains("HTTP/1.1 500 Internal Server Error", LogLevel::Info));
}

TEST_F(ApiClientTest, AHeadRequestTellsDateSizeAndTypeWithoutABody) {
    auto request = WebRequest::CreateHeader(server.Url("/banner.png"));
    // Sent without a routine, so the request stays owned by this test and can still be read once
    // it is done.
    request->Send();
    ASSERT_TRUE(RunUntil([&] { return request->IsDone(); }));
    const HeadResponse head = WebRequest::GetHeadResponse(*request);
    EXPECT_EQ(request->Error(), "");
    EXPECT_TRUE(head.success);
    EXPECT_EQ(head.size, 1234);
    EXPECT_EQ(head.content_type, "image/png");
    EXPECT_EQ(head.last_edit, HeadResponse::ParseDate("Sun, 06 Nov 1994 08:49:37 GMT"));
    EXPECT_EQ(WebRequest::GetResponse(*request).data, "");
}

// Needs no fixture, because nothing is sent and the host is never contacted.
TEST(WebRequestTest, TheFactoriesSetMethodHeadersBodiesAndTimeOuts) {
    auto get = WebRequest::Create("https://x/");
    EXPECT_EQ(get->Method(), "GET");
    EXPECT_EQ(get->GetRequestHeader("Content-Type"), "application/json");
    EXPECT_EQ(get->Timeout(), WebRequest::timeout);
    EXPECT_TRUE(get->BuffersBody());

    auto patch = WebRequest::Create("https://x/", WebRequest::METHOD_PATCH, R"({"a":1})");
    EXPECT_EQ(patch->UploadBody(), R"({"a":1})");
    EXPECT_EQ(patch->UploadContentType(), "application/json");
    EXPECT_FALSE(WebRequest::Create("https://x/", "GET", R"({"a":1})")->HasUploadBody());

    auto raw = WebRequest::CreateRaw("https://x/", "POST", "text/csv", "a,b");
    EXPECT_EQ(raw->GetRequestHeader("Content-Type"), "text/csv");
    EXPECT_EQ(raw->UploadBody(), "a,b");
    // Without a content type the body is dropped, even though text was given.
    EXPECT_FALSE(WebRequest::CreateRaw("https://x/", "POST", "", "a,b")->HasUploadBody());

    EXPECT_EQ(WebRequest::CreateHeader("https://x/")->Method(), "HEAD");
    auto texture = WebRequest::CreateTexture("https://x/a.png");
    EXPECT_TRUE(texture->DecodesTexture());
    EXPECT_EQ(texture->GetRequestHeader("Content-Type"), "image/png");

    auto upload = WebRequest::CreateImageUploadForm("https://x/", "avatars/1", "PNG", "token-1");
    EXPECT_EQ(upload->Method(), "POST");
    // An upload has its own time-out instead of the shared default.
    EXPECT_EQ(upload->Timeout(), 200);
    EXPECT_EQ(upload->GetRequestHeader("Authorization"), "token-1");
    ASSERT_EQ(upload->Form().size(), 2u);
    EXPECT_EQ(upload->Form()[0].name, "path");
    EXPECT_EQ(upload->Form()[0].contentType, "text");
    EXPECT_EQ(upload->Form()[1].fileName, "file.png");
    EXPECT_EQ(upload->Form()[1].contentType, "image/png");
    EXPECT_EQ(
        WebRequest::CreateImageUploadForm("https://x/", "p", "d", "")->GetRequestHeader("Authorization"), "");
}

}  // namespace
