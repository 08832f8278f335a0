// The account server's listener over raw connections: keep-alive, TLS session resumption, the limits
// against hostile clients (head deadline, body and header sizes, connections per address, idle
// connections closed first under pressure) and the metrics listener.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "publisher/server/PublisherServer.h"
#include "publisher/server/RequestLog.h"
#include "publisher/server/ServerSettings.h"
#include "publisher/server/Storage.h"
#include "tests/publisher/server/RawClient.h"
#include "tests/publisher/server/ServerFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCertificate.h"

namespace qv::test {
namespace {

using Clock = std::chrono::steady_clock;
using Velmet::server::PublisherServer;

// A server on SQLite, TLS or plain, with settings the test adjusts before Start().
class Listener : public ::testing::Test {
  protected:
    Listener() : settings(TestSettings(dir.String())) {
        const TestCertificate cert = TestCertificate::Make(dir.String());
        settings.certificate = cert.certFile;
        settings.private_key = cert.keyFile;
        settings.threads = 2;
    }
    ~Listener() override {
        if (server) server->Stop();
    }
    void Start(bool tls = true) {
        settings.plain_http = !tls;
        storage = Velmet::server::OpenStorage({settings.SqlitePath(), "", 4});
        server = std::make_unique<PublisherServer>(settings, *storage, nullptr);
        server->Start();
    }
    RawClient Connect(bool tls = true, const char* source = "127.0.0.1") {
        RawClient c;
        EXPECT_TRUE(c.Connect(server->Port(), source)) << source;
        if (tls) {
            EXPECT_TRUE(c.Handshake());
        }
        return c;
    }
    // The metrics page; a loaded machine may be slow to answer, so it is asked again for a while.
    std::string Metrics() {
        for (int attempt = 0; attempt < 20; ++attempt) {
            httplib::Client c("127.0.0.1", server->MetricsPort());
            if (auto res = c.Get("/metrics"); res && res->status == 200) return res->body;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return {};
    }
    // Whether the metrics page comes to show `line` within a few seconds (counters are bumped by the
    // loop that ends a connection, which may run just after the client saw the end).
    bool MetricsShow(const std::string& line) {
        for (int attempt = 0; attempt < 30; ++attempt) {
            if (Metrics().find(line) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    static std::string Health(const char* connection = "keep-alive") {
        return std::string("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: ") + connection +
               "\r\n\r\n";
    }

    TempDir dir{"qv_publisher_listener"};
    Velmet::server::ServerSettings settings;
    std::unique_ptr<Velmet::server::Storage> storage;
    std::unique_ptr<PublisherServer> server;
};

TEST_F(Listener, OneConnectionCarriesManyRequestsAndPipelinedOnesAnswerInOrder) {
    for (const bool tls : {true, false}) {
        Start(tls);
        RawClient c = Connect(tls);
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(c.Send(Health()));
            EXPECT_NE(c.ReadUntil("\"}", 5).find("HTTP/1.1 200"), std::string::npos) << tls;
        }
        ASSERT_TRUE(c.Send(Health() + "GET /nothing HTTP/1.1\r\nHost: x\r\n\r\n" + Health("close")));
        const std::string replies = c.ReadUntil("never", 5);
        const size_t ok = replies.find("HTTP/1.1 200");
        const size_t missing = replies.find("HTTP/1.1 404");
        const size_t last = replies.rfind("HTTP/1.1 200");
        EXPECT_TRUE(ok != std::string::npos && missing != std::string::npos && last > missing) << replies;
        EXPECT_TRUE(c.ClosedByPeer(2)) << "Connection: close ends it";
        server->Stop();
    }
}

TEST_F(Listener, AReturningClientResumesItsTlsSession) {
    Start();
    RawClient first = Connect();
    ASSERT_TRUE(first.Send(Health()));
    first.ReadUntil("\"}", 5);  // the reply, and the session tickets before it
    SSL_SESSION* session = first.Session();
    ASSERT_NE(session, nullptr);
    first.Close();
    RawClient second;
    ASSERT_TRUE(second.Connect(server->Port()));
    ASSERT_TRUE(second.Handshake(session));
    EXPECT_TRUE(second.Reused());
    ASSERT_TRUE(second.Send(Health()));
    EXPECT_NE(second.ReadUntil("\"}", 5).find("200"), std::string::npos);
    SSL_SESSION_free(session);
}

TEST_F(Listener, BodiesAndHeadsPastTheirLimitsAreRefusedWithoutBeingRead) {
    Start(false);
    const struct {
        std::string request;
        const char* status;
    } cases[] = {
        // A 200 MB body announced on a GET: refused at its head, nothing of it read.
        {"GET /health HTTP/1.1\r\nHost: x\r\nContent-Length: 209715200\r\n\r\n", "413"},
        {"POST /v1/user/login HTTP/1.1\r\nHost: x\r\nContent-Length: 70000\r\n\r\n", "413"},
        {"GET /health HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(20000, 'p') + "\r\n\r\n", "431"},
        {"GET /" + std::string(20000, 'p') + " HTTP/1.1\r\nHost: x\r\n\r\n", "414"},
        {"NOT HTTP AT ALL\r\n\r\n", "400"},
    };
    for (const auto& c : cases) {
        RawClient client = Connect(false);
        ASSERT_TRUE(client.Send(c.request));
        const std::string reply = client.ReadUntil("}", 5);
        EXPECT_EQ(reply.rfind(std::string("HTTP/1.1 ") + c.status, 0), 0u) << c.status << ": " << reply;
        EXPECT_TRUE(client.ClosedByPeer(2)) << c.status;
    }
    const std::string metrics = Metrics();
    EXPECT_NE(metrics.find("publisher_limit_hits_total{limit=\"body_size\"} 2"), std::string::npos)
        << metrics;
    EXPECT_NE(metrics.find("publisher_limit_hits_total{limit=\"header_size\"} 2"), std::string::npos);
}

TEST_F(Listener, TheHeadDeadlineIsNotRenewedByEachByte) {
    settings.request_head_seconds = 1;
    Start(false);
    RawClient slow = Connect(false);
    const auto start = Clock::now();
    const std::string head = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    bool closed = false;
    for (size_t i = 0; i < 40 && !closed; ++i) {
        closed = !slow.Send(std::string(1, head[i % head.size()])) || slow.ClosedByPeer(0.1);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_TRUE(closed);
    EXPECT_GE(seconds, 0.9);
    EXPECT_LT(seconds, 3.0) << "a byte every 100 ms kept it open";
    EXPECT_TRUE(MetricsShow("publisher_limit_hits_total{limit=\"head_deadline\"} 1"));
}

TEST_F(Listener, ConnectionsPerAddressAreCappedAndIdleOnesGoFirstUnderPressure) {
    settings.connections_per_address = 3;
    settings.max_connections = 16;
    Start(false);
    std::vector<RawClient> same;
    for (int i = 0; i < 3; ++i) same.push_back(Connect(false, "127.0.0.5"));
    RawClient fourth = Connect(false, "127.0.0.5");
    EXPECT_TRUE(fourth.ClosedByPeer(2)) << "past the cap of its address";
    ASSERT_TRUE(same[0].Send(Health()));
    EXPECT_NE(same[0].ReadUntil("\"}", 5).find("200"), std::string::npos);

    // Fill the server: two connections idle after a request (same[0] the longer), the rest busy in the
    // middle of a head.
    std::vector<RawClient> busy;
    RawClient idle = Connect(false, "127.0.0.6");
    ASSERT_TRUE(idle.Send(Health()));
    idle.ReadUntil("\"}", 5);
    for (int i = 0; static_cast<int>(busy.size()) + 4 < 16; ++i) {
        const std::string source = "127.0.1." + std::to_string(1 + i);
        busy.push_back(Connect(false, source.c_str()));
        busy.back().Send("GET /health HTTP/1.1\r\n");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    RawClient newcomer = Connect(false, "127.0.0.7");
    EXPECT_TRUE(same[0].ClosedByPeer(2)) << "the longest idle keep-alive connection makes room";
    ASSERT_TRUE(newcomer.Send(Health()));
    EXPECT_NE(newcomer.ReadUntil("\"}", 5).find("200"), std::string::npos);
    EXPECT_FALSE(idle.ClosedByPeer(0.01));
    for (RawClient& b : busy) EXPECT_FALSE(b.ClosedByPeer(0.01));
    const std::string metrics = Metrics();
    EXPECT_NE(metrics.find("limit=\"connections_per_address\"} 1"), std::string::npos) << metrics;
    EXPECT_NE(metrics.find("limit=\"idle_closed\"} 1"), std::string::npos) << metrics;
}

TEST_F(Listener, MetricsCountRequestsByRouteAndStatusOnALoopbackListenerOfTheirOwn) {
    Start();
    RawClient c = Connect();
    for (int i = 0; i < 3; ++i) {
        c.Send(Health());
        c.ReadUntil("\"}", 5);
    }
    c.Send("GET /v1/user/login?package_id=7 HTTP/1.1\r\nHost: x\r\n\r\n");
    c.ReadUntil("}", 5);
    const std::string m = Metrics();
    EXPECT_NE(m.find("publisher_requests_total{route=\"/health\",status=\"200\"} 3"), std::string::npos) << m;
    EXPECT_NE(m.find("publisher_requests_total{route=\"/v1/user/login\",status=\"400\"} 1"),
              std::string::npos);
    EXPECT_NE(m.find("publisher_request_duration_seconds_count 4"), std::string::npos);
    EXPECT_NE(m.find("publisher_open_connections 1"), std::string::npos);
    EXPECT_NE(m.find("publisher_storage_pool_jobs_total"), std::string::npos);
    httplib::Client metrics("127.0.0.1", server->MetricsPort());
    auto other = metrics.Get("/v1/user/login");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 404) << "the metrics listener serves nothing else";
}

}  // namespace
}  // namespace qv::test
