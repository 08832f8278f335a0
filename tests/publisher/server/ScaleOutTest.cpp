// Three account servers on one PostgreSQL database behind a real load balancer (haproxy, round-robin, on
// loopback), as a studio scales out: a user made through one is known to all, a gift code asked for at
// once through all of them grants once, and every server shows the same banners.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "publisher/client/ApiUrl.h"
#include "publisher/client/WebTool.h"
#include "publisher/wire/ActivityResponce.h"
#include "publisher/wire/GiftCodeResponce.h"
#include "publisher/wire/LoginResponce.h"
#include "publisher/wire/RequestTime.h"
#include "publisher/wire/TorvaneResponse.h"
#include "tests/support/PostgresCluster.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPictures.h"

namespace qv::test {
namespace {

using Velmet::ApiUrl;
using Velmet::WebTool;
using namespace Velmet::wire;

// A port nobody listens on now (the kernel's pick, let go again).
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0 here, which makes bind let the kernel choose a free one. getsockname then
    // writes the chosen port back into the same structure.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(fd);
    // The kernel reports the port in network byte order, while the haproxy configuration and the
    // client need it as an ordinary host integer.
    return ntohs(a.sin_port);
}

// Builds the whole cluster for a test in a fixed order: a database, one shared data folder made by
// `init`, three servers, then the balancer. The balancer has to come last because its
// configuration lists the ports the servers reported. All three servers use the same folder, and
// so the same signing key and certificates, which lets a request signed once be accepted by any of
// them.
class ScaleOut : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip ends SetUp here and the test body does not run, but gtest still calls TearDown,
        // which therefore has to cope with no servers and no balancer.
        if (RunProgram({"haproxy", "-v"}) != 0) GTEST_SKIP() << "haproxy is not installed (tools/deps.sh)";
        QV_REQUIRE_POSTGRES(cluster);
        database = cluster->NewDatabase();
        // The admin commands reach the shared database the way an operator's do.
        setenv("QUORVIA_PUBLISHER_DATABASE", database.c_str(), 1);
        std::string output;
        ASSERT_EQ(
            RunProgram({QV_PUBLISHER_EXE, "--data-dir", dir.String(), "init", "--no-game-settings"}, &output),
            0)
            << output;
        std::ifstream in(dir / "server.json");
        // `init` writes a signing key for package "1" into server.json. Signer() uses the same
        // pair, so the requests made here carry signatures the servers can check.
        key = nlohmann::json::parse(in)["packages"]["1"].get<std::string>();
        for (int i = 0; i < 3; ++i) StartServer(i);
        StartBalancer();
    }

    void StartServer(int i) {
        // With port 0 the server takes a free port itself, so the number is learned from its
        // output. Each server writes an access log of its own, which is what lets Served() tell
        // them apart later.
        auto child = std::make_unique<ChildProcess>(std::vector<std::string>{
            QV_PUBLISHER_EXE, "--data-dir", dir.String(), "serve", "--port", "0", "--metrics-port", "0",
            "--threads", "2", "--database", database, "--public-url", "https://play.example", "--access-log",
            dir / ("access-" + std::to_string(i) + ".log")});
        const std::regex origin(R"(Publisher server: https://127\.0\.0\.1:(\d+) )");
        std::string line;
        std::smatch m;
        while (child->ReadLine(line, 20)) {
            if (std::regex_search(line, m, origin)) {
                ports.push_back(std::stoi(m[1]));
                // Port and process are stored together and in starting order, so ports[i],
                // servers[i] and access-i.log all belong to the same server. A child that did not
                // name its port is not kept.
                servers.push_back(std::move(child));
                return;
            }
        }
        // FAIL leaves just this function, not SetUp. The fatal failure it records is what keeps
        // gtest from running the test body.
        FAIL() << "server " << i << " did not start; last line: " << line;
    }

    // TLS passes through: each connection goes to the next server in turn.
    void StartBalancer() {
        balancerPort = FreePort();
        std::ofstream cfg(dir / "haproxy.cfg");
        // In tcp mode haproxy forwards the bytes without decrypting them, so the certificate a
        // client checks is the server's own. Round-robin then counts connections, not requests,
        // which is why Get() opens a new one each time.
        cfg << "global\n  maxconn 512\n"
            << "defaults\n  mode tcp\n  timeout connect 2s\n  timeout client 10s\n  timeout server 10s\n"
            << "frontend publisher\n  bind 127.0.0.1:" << balancerPort << "\n  default_backend servers\n"
            << "backend servers\n  balance roundrobin\n";
        for (size_t i = 0; i < ports.size(); ++i)
            cfg << "  server s" << i << " 127.0.0.1:" << ports[i] << "\n";
        cfg.close();
        // The -db option keeps haproxy in the foreground. Without it a daemon could detach, and
        // the signal in TearDown would miss the process doing the work.
        balancer = std::make_unique<ChildProcess>(
            std::vector<std::string>{"haproxy", "-f", dir / "haproxy.cfg", "-db"});
        // Up to 200 tries with 20 ms between them give about 4 seconds of waiting, plus the time
        // of the requests. A 200 from /health proves the whole way through: balancer, TLS and a
        // server behind it.
        for (int tries = 0; tries < 200; ++tries) {
            if (Get(balancerPort, "/health").status == 200) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        FAIL() << "haproxy did not start on port " << balancerPort;
    }

    // Each process is signalled before any is waited for, so they shut down side by side instead
    // of one after another. The variable is removed first so that later tests in this process do
    // not inherit the database.
    void TearDown() override {
        unsetenv("QUORVIA_PUBLISHER_DATABASE");
        if (balancer) balancer->Signal(SIGTERM);
        for (auto& s : servers) s->Signal(SIGTERM);
        for (auto& s : servers) s->Wait();
        if (balancer) balancer->Wait();
    }

    struct Reply {
        int status = 0;
        std::string body;
    };
    // One request on a connection of its own (so that the balancer hands each to the next server).
    Reply Get(int port, const std::string& target) const {
        httplib::SSLClient c("127.0.0.1", port);
        c.set_ca_cert_path((dir / "tls/ca.pem").c_str());
        c.enable_server_certificate_verification(true);
        c.set_keep_alive(false);
        c.set_read_timeout(10, 0);
        auto res = c.Get(target.c_str());
        // A failed connection, TLS check or read gives status 0 and an empty body, so callers can
        // compare the status without a separate error path.
        if (!res) return {};
        return {res->status, res->body};
    }
    ApiUrl::Credentials Signer() const { return {"", "1", key}; }
    static std::string Now() { return RequestTime::Now(); }
    // Counts the lines of server i's access log as its requests. A log that cannot be opened
    // counts as 0.
    int Served(int i) const {
        std::ifstream in(dir / ("access-" + std::to_string(i) + ".log"));
        int lines = 0;
        for (std::string line; std::getline(in, line);) ++lines;
        return lines;
    }

    // Declared first and so destroyed last: the folder outlives the process objects that use its
    // files.
    TempDir dir{"qv_publisher_scaleout"};
    std::string database, key;
    std::vector<int> ports;
    std::vector<std::unique_ptr<ChildProcess>> servers;
    std::unique_ptr<ChildProcess> balancer;
    int balancerPort = 0;
};

TEST_F(ScaleOut, ThreeServersOnOneDatabaseBehindABalancerActAsOne) {
    // A user made through the balancer is known to every server.
    const Reply login = Get(balancerPort, ApiUrl::Login(Signer(), Now(), "", "1.0"));
    ASSERT_EQ(login.status, 200) << login.body;
    const std::string user = WebTool::JsonToObject<TorvaneResponse<LoginResponce>>(login.body)->data.user_id;
    ASSERT_FALSE(user.empty());
    // These requests go straight to each server's port, past the balancer, so that each of the
    // three is checked for certain.
    for (const int port : ports) {
        const auto again = WebTool::JsonToObject<TorvaneResponse<LoginResponce>>(
            Get(port, ApiUrl::Login(Signer(), Now(), user, "1.0")).body);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->data.user_id, user) << port;
        // An unknown code is an ordinary answer with status 200, not an HTTP error. Whether a code
        // was granted has to be read from the reply's data, as the threads below do.
        EXPECT_EQ(Get(port, ApiUrl::GiftCode(Signer(), Now(), user, "NO-SUCH-CODE")).status, 200) << port;
    }

    // A gift code asked for by one user through all the servers at once grants once.
    std::string output;
    // The code is added by a separate process while the servers are already running, so they can
    // learn of it only through the shared database.
    ASSERT_EQ(RunProgram({QV_PUBLISHER_EXE, "--data-dir", dir.String(), "giftcode", "add", "TOGETHER",
                          "--product", "金币:100"},
                         &output),
              0)
        << output;
    std::atomic<int> granted = 0, answered = 0;
    std::vector<std::thread> clients;
    // Twelve threads with three requests each make 36, all for the same user and code. Spread in
    // turn over three servers, that is 12 for each, many of them at the same moment.
    for (int t = 0; t < 12; ++t) {
        clients.emplace_back([&] {
            for (int i = 0; i < 3; ++i) {
                const Reply r = Get(balancerPort, ApiUrl::GiftCode(Signer(), Now(), user, "TOGETHER"));
                if (r.status != 200) continue;
                // Two counts are kept because a refusal is also an answer: all 36 requests must
                // get a 200, but just one reply may carry a product.
                ++answered;
                const auto e = WebTool::JsonToObject<TorvaneResponse<std::vector<GiftCodeResponce>>>(r.body);
                if (e && e->data.size() == 1) ++granted;
            }
        });
    }
    for (auto& c : clients) c.join();
    EXPECT_EQ(answered, 36);
    EXPECT_EQ(granted, 1);

    // The same banners, with the same picture, from every server.
    dir.Write("banner.png", Png(48, 24, 200, 60, 60));
    ASSERT_EQ(RunProgram({QV_PUBLISHER_EXE, "--data-dir", dir.String(), "activity", "add", "--picture",
                          dir / "banner.png", "--link", "https://play.example/event"},
                         &output),
              0)
        << output;
    std::string first;
    for (const int port : ports) {
        const Reply r = Get(port, ApiUrl::Activity(Signer(), Now(), user));
        ASSERT_EQ(r.status, 200);
        // The first server's reply becomes the reference, and the others must match it byte for
        // byte.
        if (first.empty()) first = r.body;
        EXPECT_EQ(r.body, first) << port;
        const auto e = WebTool::JsonToObject<TorvaneResponse<std::vector<ActivityResponce>>>(r.body);
        ASSERT_TRUE(e && e->data.size() == 1);
        // The picture's address starts with the public URL, which does not lead to these servers.
        // Cutting off its 20 characters leaves the path, which can be asked of each server
        // directly.
        const std::string picture = e->data[0].img_url.substr(std::string("https://play.example").size());
        EXPECT_EQ(Get(port, picture).body, Png(48, 24, 200, 60, 60)) << port;
    }
    // Round-robin really spread the load.
    for (int i = 0; i < 3; ++i) EXPECT_GE(Served(i), 12) << "server " << i;
}

}  // namespace
}  // namespace qv::test
