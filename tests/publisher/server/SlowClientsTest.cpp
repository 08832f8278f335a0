// Hostile clients against the account server: hundreds of connections that never finish their TLS
// handshake or their request head, or trickle it a byte at a time, leave /health answering at once, and
// each is closed at its head deadline however it trickles.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "publisher/server/PublisherServer.h"
#include "publisher/server/ServerSettings.h"
#include "publisher/server/Storage.h"
#include "tests/publisher/server/RawClient.h"
#include "tests/publisher/server/ServerFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCertificate.h"

namespace qv::test {
namespace {

using Clock = std::chrono::steady_clock;

struct Server {
    Server(const std::string& folder, bool tls) {
        settings = TestSettings(folder);
        const TestCertificate cert = TestCertificate::Make(folder);
        settings.certificate = cert.certFile;
        settings.private_key = cert.keyFile;
        settings.plain_http = !tls;
        settings.threads = 2;
        settings.request_head_seconds = 3;
        storage = Velmet::server::OpenStorage({settings.SqlitePath(), "", 4});
        server = std::make_unique<Velmet::server::PublisherServer>(settings, *storage, nullptr);
        server->Start();
    }
    Velmet::server::ServerSettings settings;
    std::unique_ptr<Velmet::server::Storage> storage;
    std::unique_ptr<Velmet::server::PublisherServer> server;
};

// Milliseconds for a fresh connection (with its handshake) to get /health answered; -1 when it is not.
double HealthMs(int port, bool tls) {
    const auto start = Clock::now();
    RawClient c;
    if (!c.Connect(port) || (tls && !c.Handshake())) return -1;
    c.Send("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    if (c.ReadUntil("\"}", 5).find("HTTP/1.1 200") == std::string::npos) return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

TEST(SlowClients, FiveHundredSlowConnectionsLeaveHealthAnsweringAndAreClosedAtTheirDeadline) {
    // Both ends of a thousand connections live in this process: more descriptors than the usual 1024.
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur < 4096) {
        files.rlim_cur = std::min<rlim_t>(files.rlim_max, 4096);
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    if (files.rlim_cur < 1200)
        GTEST_SKIP() << "this machine allows a process only " << files.rlim_cur << " files";
    TempDir tlsDir{"qv_slow_tls"}, plainDir{"qv_slow_plain"};
    const Server servers[] = {Server(tlsDir.String(), true), Server(plainDir.String(), false)};
    constexpr int kPerServer = 250;
    // Each server: silent sockets, half-finished heads (after the handshake for TLS), and for TLS also a
    // hello that never ends; spread over ten source addresses, under the cap of each.
    std::vector<RawClient> silent, trickling;
    for (int s = 0; s < 2; ++s) {
        const bool tls = s == 0;
        for (int i = 0; i < kPerServer; ++i) {
            const std::string source = "127.0.0." + std::to_string(2 + i % 10);
            RawClient c;
            ASSERT_TRUE(c.Connect(servers[s].server->Port(), source.c_str()));
            if (i % 2 == 0) {
                if (tls && i % 4 == 0) c.Send("\x16\x03\x01");
                silent.push_back(std::move(c));
            } else {
                if (tls) {
                    ASSERT_TRUE(c.Handshake());
                }
                c.Send("GET /health HTTP/1.1\r\n");
                trickling.push_back(std::move(c));
            }
        }
    }
    // The trickling ones get a byte every 200 ms until a send fails: the server has closed them.
    const auto attack = Clock::now();
    std::atomic<bool> attacking = true;
    std::atomic<int> trickled = 0;
    std::vector<char> gone(trickling.size(), 0);
    std::thread trickle([&] {
        while (attacking) {
            int open = 0;
            for (size_t i = 0; i < trickling.size(); ++i) {
                if (!gone[i] && !trickling[i].Send("X")) gone[i] = 1;
                open += gone[i] ? 0 : 1;
            }
            trickled = static_cast<int>(trickling.size()) - open;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    std::vector<double> ms[2];
    const auto until = attack + std::chrono::milliseconds(2500);
    while (Clock::now() < until) {
        for (int s = 0; s < 2; ++s) ms[s].push_back(HealthMs(servers[s].server->Port(), s == 0));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (int s = 0; s < 2; ++s) {
        std::sort(ms[s].begin(), ms[s].end());
        ASSERT_FALSE(ms[s].empty());
        EXPECT_GE(ms[s].front(), 0) << "a /health request went unanswered";
        // Generous here (a loaded test machine); bench runs report the strict figure.
        EXPECT_LT(ms[s].back(), 1000) << (s == 0 ? "TLS" : "plain");
        std::printf("/health under 500 slow connections (%s): %zu answers, median %.1f ms, max %.1f ms\n",
                    s == 0 ? "TLS" : "plain", ms[s].size(), ms[s][ms[s].size() / 2], ms[s].back());
    }
    // Past the 3-second head deadline every slow connection is gone, though the trickle goes on.
    const auto limit = attack + std::chrono::seconds(8);
    while (trickled < static_cast<int>(trickling.size()) && Clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    attacking = false;
    trickle.join();
    EXPECT_EQ(trickled, static_cast<int>(trickling.size())) << "trickling a byte at a time kept them open";
    int open = 0;
    for (RawClient& c : silent) {
        const double left = std::chrono::duration<double>(limit - Clock::now()).count();
        open += c.ClosedByPeer(std::max(0.0, left)) ? 0 : 1;
    }
    EXPECT_EQ(open, 0) << "silent connections past their deadline";
}

}  // namespace
}  // namespace qv::test
