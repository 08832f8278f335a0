/*
 * Sends real requests to test servers on this machine and checks how HttpRequest reports each
 * outcome. SetUp gives the fixture's server its routes and then starts it; a test sets up a
 * request, sends it and runs engine frames until it is done, since replies are handed over inside
 * a frame. Result, Status, Error and Body then tell a good reply from an error status, a failed
 * connection and a refused reply. The echo routes keep what arrived in seen, so tests can also
 * check what was sent.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/engine/net/NetFixture.h"

using namespace qv;
using namespace qv::test;
using net::HttpRequest;
using net::HttpResult;

namespace {

// Returns the whole file with its line breaks. A file that cannot be opened gives an empty string
// and no error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class HttpRequestTest : public NetTest {
  protected:
    void SetUp() override {
        auto& r = server.Routes();
        r.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Reply", "one");
            res.set_content("hello there", "text/plain");
        });
        r.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(R"({"error":"no such thing"})", "application/json");
        });
        // Copies the request before answering, so seen is filled by the time a test has its reply.
        // One handler serves four methods, to compare what each of them sends.
        auto echo = [this](const httplib::Request& req, httplib::Response& res) {
            seen = req;
            res.set_content(req.body, "text/plain");
        };
        r.Post("/echo", echo);
        r.Get("/echo", echo);
        r.Patch("/echo", echo);
        r.Delete("/echo", echo);
        r.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // One byte over the default limit, the smallest reply that has to be refused.
            res.set_content(std::string(HttpRequest::kDefaultMaxBodyBytes + 1, 'x'), "text/plain");
        });
        r.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            server.Hang();
            res.set_content("late", "text/plain");
        });
        r.Get("/hop", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(server.Url("/hello"));
        });
        // Leads back to itself, so only the client's own limit on redirects ends it.
        r.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        server.Start();
    }

    // Holds the last request to reach an echo route; the next one overwrites it.
    httplib::Request seen;
};

TEST_F(HttpRequestTest, AGetReturnsStatusBodyAndHeaders) {
    HttpRequest request(server.Url("/hello"));
    Fetch(request);
    EXPECT_EQ(request.Result(), HttpResult::Success);
    EXPECT_EQ(request.Status(), 200);
    EXPECT_EQ(request.Body(), "hello there");
    EXPECT_EQ(request.Error(), "");
    // Sent as X-Reply and found as x-reply: looking up a header ignores case.
    EXPECT_EQ(request.ResponseHeader("x-reply"), "one");
    EXPECT_EQ(request.ResponseHeader("Content-Type"), "text/plain");
    EXPECT_EQ(net::HttpClient::Get().InFlight(), 0u);
}

TEST_F(HttpRequestTest, AnErrorStatusIsAProtocolErrorWithTheStatusLineAndKeepsTheBody) {
    HttpRequest request(server.Url("/missing"));
    Fetch(request);
    EXPECT_EQ(request.Result(), HttpResult::ProtocolError);
    // The server did answer, so the status is kept; a connection that fails reports 0.
    EXPECT_EQ(request.Status(), 404);
    EXPECT_EQ(request.Error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(request.Body(), R"({"error":"no such thing"})");
}

TEST_F(HttpRequestTest, BodiesGoOutWithTheirMethodAndNeverOnAGet) {
    struct Case {
        const char* method;
        bool withBody;
        const char* wantBody;
    } cases[] = {{"POST", true, "{\"a\":1}"},
                 {"POST", false, ""},
                 {"PATCH", true, "{\"a\":1}"},
                 {"DELETE", false, ""},
                 {"GET", true, ""}};
    for (const Case& c : cases) {
        HttpRequest request(server.Url("/echo"), c.method);
        request.SetRequestHeader("X-Token", "abc");
        if (c.withBody) request.SetUploadBody("{\"a\":1}", "application/json");
        Fetch(request);
        EXPECT_EQ(request.Result(), HttpResult::Success) << c.method;
        EXPECT_EQ(seen.method, c.method);
        EXPECT_EQ(seen.body, c.wantBody) << c.method;
        EXPECT_EQ(seen.get_header_value("X-Token"), "abc") << c.method;
        // A std::string, so that the comparisons below compare the text and not two pointers.
        const std::string method = c.method;
        if (c.withBody && method != "GET") {
            EXPECT_EQ(seen.get_header_value("Content-Type"), "application/json") << c.method;
        }
        if (method == "POST" && !c.withBody) {
            // A POST without a body still states its length as 0, while a GET sends no length even
            // when a body was set.
            EXPECT_EQ(seen.get_header_value("Content-Length"), "0");
        }
        if (method == "GET") {
            EXPECT_FALSE(seen.has_header("Content-Length"));
        }
    }
}

TEST_F(HttpRequestTest, AMultipartFormSendsItsPartsInOrder) {
    HttpRequest request(server.Url("/echo"), "POST");
    // Each part gives its name, content, content type and file name. The picture's bytes contain a
    // zero, so its string is built with a length of 6; without it the content would end after four
    // bytes.
    request.SetForm({{"path", "avatars/7", "text", ""},
                     {"data", std::string("\x89PNG\0\1", 6), "image/png", "file.png"}});
    Fetch(request);
    ASSERT_EQ(request.Result(), HttpResult::Success);
    EXPECT_NE(seen.get_header_value("Content-Type").find("multipart/form-data; boundary="),
              std::string::npos);
    // The parts have to exist before their values are read, so a missing one ends the test here.
    ASSERT_TRUE(seen.has_file("path") && seen.has_file("data"));
    EXPECT_EQ(seen.get_file_value("path").content, "avatars/7");
    EXPECT_EQ(seen.get_file_value("path").content_type, "text");
    EXPECT_EQ(seen.get_file_value("data").filename, "file.png");
    EXPECT_EQ(seen.get_file_value("data").content_type, "image/png");
    EXPECT_EQ(seen.get_file_value("data").content, std::string("\x89PNG\0\1", 6));
}

TEST_F(HttpRequestTest, MalformedSetUpIsRefusedAndSetUpIsFixedOnceSent) {
    LogCapture log;
    HttpRequest request(server.Url("/echo"));
    // Written out as it is, the line break would end this header and start a second one,
    // X-Injected, which the last check looks for on the server's side.
    request.SetRequestHeader("X-Evil", "a\r\nX-Injected: 1");
    request.SetRequestHeader("Bad Name", "x");
    request.SetMethod("GET /other HTTP/1.1\r\n");
    // A refused header is not stored at all, and the refused method leaves the default GET in
    // place.
    EXPECT_EQ(request.GetRequestHeader("X-Evil"), "");
    EXPECT_EQ(request.Method(), "GET");
    request.Send();
    request.SetTimeout(99);
    EXPECT_EQ(request.Timeout(), HttpRequest::kDefaultTimeoutSeconds);
    // One error for each refused call: two headers, the method, and the time-out set after Send.
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
    // The request has already been sent, so this only runs frames until it is done.
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_FALSE(seen.has_header("X-Injected"));
}

TEST_F(HttpRequestTest, TlsPeersAreVerifiedAgainstTheConfiguredAuthorities) {
    net::HttpClient::Get().SetCaFile("");  // the system's bundle does not know the test authority
    HttpRequest untrusted(server.Url("/hello"));
    Fetch(untrusted);
    EXPECT_EQ(untrusted.Result(), HttpResult::ConnectionError);
    // The connection ended before any reply, so there is no HTTP status.
    EXPECT_EQ(untrusted.Status(), 0);
    EXPECT_NE(untrusted.Error().find("certificate"), std::string::npos) << untrusted.Error();

    net::HttpClient::Get().SetCaFile(server.CaFile());
    // Reached by host name this time, which the server's certificate has to cover too.
    HttpRequest trusted(server.Url("/hello", "localhost"));
    Fetch(trusted);
    EXPECT_EQ(trusted.Result(), HttpResult::Success) << trusted.Error();
}

TEST(HttpHostTest, ACertificateForAnotherHostIsRefused) {
    Engine engine;
    // The certificate names game.example only, while the request goes to 127.0.0.1.
    HttpsTestServer server({"game.example"});
    server.Routes().Get(
        "/", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
    server.Start();
    // With the authority accepted, the host name is the one thing left that can fail.
    net::HttpClient::Get().SetCaFile(server.CaFile());
    HttpRequest request(server.Url("/"));
    request.Send();
    while (!request.IsDone()) engine.Frame(1.f / 60.f);
    EXPECT_EQ(request.Result(), HttpResult::ConnectionError);
    EXPECT_NE(request.Error().find("127.0.0.1"), std::string::npos) << request.Error();
}

TEST_F(HttpRequestTest, AServerThatSpeaksNoTlsOrNoHttpIsAConnectionError) {
    httplib::Server plain;
    plain.Get(
        "/", [](const httplib::Request&, httplib::Response& res) { res.set_content("plain", "text/plain"); });
    // Binding comes before the thread starts, so the port is known here and the listening thread
    // only has to serve it.
    const int port = plain.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { plain.listen_after_bind(); });
    while (!plain.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // https meets a server that answers in plain text, so the handshake fails; ftp and file are
    // not HTTP at all.
    for (const char* scheme : {"https", "ftp", "file"}) {
        HttpRequest request(std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + "/");
        Fetch(request);
        EXPECT_EQ(request.Result(), HttpResult::ConnectionError) << scheme;
        EXPECT_FALSE(request.Error().empty()) << scheme;
    }
    // Must come before join, as listen_after_bind returns only once the server stops. The checks
    // above are EXPECT and not ASSERT, so a failing one still gets here and the thread is always
    // joined.
    plain.stop();
    thread.join();
}

TEST_F(HttpRequestTest, AReplyOverTheLimitIsRefused) {
    HttpRequest request(server.Url("/big"));
    Fetch(request);
    EXPECT_EQ(request.Result(), HttpResult::DataProcessingError);
    // The body is dropped as a whole and not cut off at the limit.
    EXPECT_EQ(request.Body(), "");
    EXPECT_NE(request.Error().find("larger than the limit"), std::string::npos);
}

TEST_F(HttpRequestTest, RedirectsAreFollowedOnlyOnTheSameOrigin) {
    HttpRequest same(server.Url("/hop"));
    Fetch(same);
    EXPECT_EQ(same.Result(), HttpResult::Success);
    EXPECT_EQ(same.Body(), "hello there");

    HttpRequest loop(server.Url("/loop"));
    Fetch(loop);
    EXPECT_EQ(loop.Error(), "Too many redirects");

    HttpsTestServer other;
    other.Routes().Get("/away", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(server.Url("/hello"));  // the same host on another port is another origin
    });
    other.Start();
    // Each server has a certificate file of its own. With both in one bundle either connection
    // succeeds, so the failure below can only come from the redirect.
    server.Folder().Write("both.pem", ReadFile(server.CaFile()) + ReadFile(other.CaFile()));
    net::HttpClient::Get().SetCaFile(server.Folder() / "both.pem");
    HttpRequest away(other.Url("/away"));
    Fetch(away);
    EXPECT_EQ(away.Result(), HttpResult::ConnectionError);
    EXPECT_EQ(away.Error(), "Redirect to another origin refused");

    // A request that may follow https redirects anywhere (a picture on a content network) goes on.
    HttpRequest onward(other.Url("/away"));
    // The same redirect to the same server now succeeds, so this setting alone makes the
    // difference.
    onward.SetFollowHttpsRedirectsAnywhere(true);
    Fetch(onward);
    EXPECT_EQ(onward.Result(), HttpResult::Success);
    EXPECT_EQ(onward.Body(), "hello there");
    // Only the setting is read here; the texture request is never sent.
    EXPECT_TRUE(HttpRequest::GetTexture(other.Url("/away"))->FollowsHttpsRedirectsAnywhere());
}

TEST_F(HttpRequestTest, TheTransportTimeOutEndsAHangingRequest) {
    HttpRequest request(server.Url("/hang"));
    request.SetTimeout(1);
    const double start = Time::SteadySeconds();
    Fetch(request);
    // A little under the one second set, to allow for clocks that do not quite agree. It shows
    // that the request really waited and did not fail at once.
    EXPECT_GE(Time::SteadySeconds() - start, 0.9);
    EXPECT_EQ(request.Result(), HttpResult::ConnectionError);
    // The first letter is left out so that both "Timed out" and "timed out" match.
    EXPECT_NE(request.Error().find("imed out"), std::string::npos) << request.Error();
}

TEST_F(HttpRequestTest, AbortingOrDroppingARequestInFlightEndsItAtOnce) {
    HttpRequest request(server.Url("/hang"));
    request.Send();
    // One frame, so that the request is under way when it is aborted.
    engine.Frame(1.f / 60.f);
    request.Abort();
    // Done straight away, with no further frame and without waiting for the server.
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Result(), HttpResult::ConnectionError);
    EXPECT_EQ(request.Error(), "Request aborted");
    request.Abort();  // nothing more
    {
        // Leaving the block destroys the request while its reply is still held back, and that
        // alone has to take it out of the client's list.
        HttpRequest dropped(server.Url("/hang"));
        dropped.Send();
    }
    EXPECT_EQ(net::HttpClient::Get().InFlight(), 0u);
    // The client still works after both, although the server has not answered the earlier
    // requests.
    HttpRequest after(server.Url("/hello"));
    Fetch(after);
    EXPECT_EQ(after.Result(), HttpResult::Success);
}

// A routine that waits on a request resumes in the frame whose network pump handed the reply over.
TEST_F(HttpRequestTest, AWaitingRoutineResumesInTheFrameTheReplyArrives) {
    struct Waiter : Component {
        HttpRequest* request = nullptr;
        uint64_t resumedFrame = 0;
        Routine Wait() {
            co_await WaitFor(request->Send());
            resumedFrame = Time::FrameCount();
        }
    };
    GameObject* go = GameObject::Create("waiter");
    auto* waiter = go->AddComponent<Waiter>();
    HttpRequest request(server.Url("/hello"));
    // Set before the routine starts, because Wait follows this pointer to send the request. The
    // request lives in the test's own scope and so outlasts the wait.
    waiter->request = &request;
    waiter->StartRoutine(waiter->Wait());
    uint64_t doneFrame = 0;
    while (!request.IsDone()) {
        engine.Frame(1.f / 60.f);
        if (request.IsDone()) doneFrame = Time::FrameCount();
        // Gives the server's thread time to answer, instead of spinning through frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // If routines ran before the network pump, the waiter would not have resumed when the loop
    // ends and would still hold 0.
    EXPECT_EQ(waiter->resumedFrame, doneFrame);
}

}  // namespace
