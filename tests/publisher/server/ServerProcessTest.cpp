// The server executable as an operator runs it: set up, served, stopped by a signal, and killed in the
// middle of redemptions without losing one that was answered.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "publisher/client/ApiUrl.h"
#include "publisher/client/WebTool.h"
#include "publisher/server/Admin.h"
#include "publisher/server/Storage.h"
#include "publisher/wire/GiftCodeResponce.h"
#include "publisher/wire/LoginResponce.h"
#include "publisher/wire/RequestTime.h"
#include "publisher/wire/TorvaneResponse.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDir.h"

namespace qv::test {
namespace {

using Velmet::ApiUrl;

// Runs the real server executable as a child process and checks it from outside, through its exit
// status, its output, its files and HTTPS requests. The constructor prepares a data folder with
// `init` and reads the signing key from it. Serve() then starts the server and stores the port it
// printed, and Client() and Signer() combine port, certificate authority and key into requests the
// server accepts. Serve() has to come before Client(), since the port is 0 until then. Some tests
// also open the database file directly, before the server starts or after it has ended.
class ServerProcess : public ::testing::Test {
  protected:
    ServerProcess() {
        // Clients writing to the server killed under them must see an error, not a signal.
        std::signal(SIGPIPE, SIG_IGN);
        std::string output;
        // EXPECT is used because gtest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_EQ(
            RunProgram({QV_PUBLISHER_EXE, "--data-dir", dir.String(), "init", "--no-game-settings"}, &output),
            0)
            << output;
        std::ifstream in(dir / "server.json");
        key = nlohmann::json::parse(in)["packages"]["1"].get<std::string>();
    }

    // Starts `serve` on a free port and waits for the line that names it.
    std::unique_ptr<ChildProcess> Serve() {
        auto child = std::make_unique<ChildProcess>(
            std::vector<std::string>{QV_PUBLISHER_EXE, "--data-dir", dir.String(), "serve", "--port", "0",
                                     "--metrics-port", "0", "--access-log", dir / "access.log"});
        std::string line;
        const std::regex origin(R"(Publisher server: https://127\.0\.0\.1:(\d+) )");
        std::smatch m;
        while (child->ReadLine(line, 20)) {
            if (std::regex_search(line, m, origin)) {
                // Port 0 on the command line leaves the choice to the server, so the printed
                // address is the one source of the real port. The line also shows that start-up
                // got this far.
                port = std::stoi(m[1]);
                return child;
            }
        }
        ADD_FAILURE() << "the server did not start; last line: " << line;
        // The child is returned even after a failure. On a first start the port is then still 0,
        // which the callers' ASSERT_GT(port, 0) catches before any request is made.
        return child;
    }
    std::unique_ptr<httplib::SSLClient> Client() const {
        // The port is read when the client is made, so a client from before a restart still points
        // to the old port. After calling Serve() again a test needs a new one.
        auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
        c->set_ca_cert_path((dir / "tls/ca.pem").c_str());
        c->enable_server_certificate_verification(true);
        c->set_connection_timeout(2, 0);
        c->set_read_timeout(5, 0);
        return c;
    }
    ApiUrl::Credentials Signer() const { return {"", "1", key}; }

    TempDir dir{"qv_publisher_process"};
    std::string key;
    int port = 0;
};

TEST_F(ServerProcess, ServesUntilASignalStopsIt) {
    auto server = Serve();
    ASSERT_GT(port, 0);
    auto res = Client()->Get(ApiUrl::Login(Signer(), Velmet::wire::RequestTime::Now(), "", "1.0").c_str());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    server->Signal(SIGTERM);
    // An exit status of 0 shows that SIGTERM led to an orderly end and did not simply kill the
    // process. The log is read after that, when the server can no longer be writing to it.
    EXPECT_EQ(server->Wait(), 0);
    std::ifstream log(dir / "access.log");
    std::string line;
    ASSERT_TRUE(std::getline(log, line));
    // The closing quote right after "login" matters: it requires the logged path to end there,
    // without the query of the signed request.
    EXPECT_NE(line.find(R"("path":"/v1/user/login","status":200)"), std::string::npos) << line;

    std::string output;
    // Status 2 stands for settings that are refused before serving, here plain HTTP on all
    // addresses and below a folder without settings. A port that is already taken gives 1 instead,
    // as a later test checks.
    EXPECT_EQ(RunProgram({QV_PUBLISHER_EXE, "--data-dir", dir.String(), "serve", "--plain-http", "--listen",
                          "0.0.0.0"},
                         &output),
              2);
    EXPECT_NE(output.find("loopback"), std::string::npos) << output;
    output.clear();
    EXPECT_EQ(RunProgram({QV_PUBLISHER_EXE, "--data-dir", dir / "never-set-up", "serve"}, &output), 2);
    EXPECT_NE(output.find("'init' makes one"), std::string::npos) << output;
}

TEST_F(ServerProcess, ASecretReadableByOthersIsWarnedAboutAtStart) {
    for (const char* secret : {"server.json", "tls/server.key"}) {
        // Adds read permission for others to a file that `init` made for its owner alone, so 0600
        // becomes 0604. It is taken away again at the end of the round, so that the second round
        // warns about its own file.
        std::filesystem::permissions(dir / secret, std::filesystem::perms::others_read,
                                     std::filesystem::perm_options::add);
        ChildProcess child(
            {QV_PUBLISHER_EXE, "--data-dir", dir.String(), "serve", "--port", "0", "--metrics-port", "0"});
        std::string line, warnings;
        // Collecting stops at the line with the address, so the warning has to be printed before
        // the server announces itself. The server still starts and later exits with 0: this is a
        // warning, not a refusal.
        while (child.ReadLine(line, 20) && line.find("Publisher server: https://") == std::string::npos)
            warnings += line + "\n";
        EXPECT_NE(warnings.find(dir / secret), std::string::npos) << warnings;
        EXPECT_NE(warnings.find("can be read by other users: chmod 600 it"), std::string::npos) << warnings;
        child.Signal(SIGTERM);
        EXPECT_EQ(child.Wait(), 0);
        std::filesystem::permissions(dir / secret, std::filesystem::perms::others_read,
                                     std::filesystem::perm_options::remove);
    }
}

TEST_F(ServerProcess, ASecondServerOnAPortInUseRefusesToStart) {
    auto first = Serve();
    ASSERT_GT(port, 0);
    // Its metrics listener on a port of its own, so that only the main port is contended.
    std::string output;
    // The first server's real port is passed here, unlike the 0 used elsewhere, to force the
    // clash. The run has to end by itself with status 1, since RunProgram waits for its result.
    EXPECT_EQ(RunProgram({QV_PUBLISHER_EXE, "--data-dir", dir.String(), "serve", "--port",
                          std::to_string(port), "--metrics-port", "0"},
                         &output),
              1);
    EXPECT_NE(output.find("port in use"), std::string::npos) << output;
    // The first one keeps all the traffic.
    for (int i = 0; i < 4; ++i) {
        // Each round makes a new client and so a new connection, which must again be accepted by
        // the first server.
        auto res = Client()->Get("/health");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
    }
    first->Signal(SIGTERM);
    EXPECT_EQ(first->Wait(), 0);
}

// Sets the process's time zone for as long as it lives (what a child started meanwhile inherits too).
class TimeZone {
  public:
    explicit TimeZone(const char* zone) {
        // The old value is copied before setenv, which may invalidate the pointer from getenv. An
        // empty optional means that TZ was not set at all, which differs from being set to an
        // empty text.
        if (const char* old = std::getenv("TZ")) _old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (_old) {
            setenv("TZ", _old->c_str(), 1);
        } else {
            // Restoring an unset variable as an empty one would not be the same, because an empty
            // TZ is read as UTC and not as the system's zone.
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    std::optional<std::string> _old;
};

TEST_F(ServerProcess, AGameInShanghaiIsServedByAServerOnUtcOrInLosAngeles) {
    for (const char* serverZone : {"UTC", "America/Los_Angeles"}) {
        std::unique_ptr<ChildProcess> server;
        {
            // The inner block limits the server's zone to the moment the child is started. The
            // child keeps the environment it inherited, while this process goes back to its own
            // zone before it takes on the game's.
            TimeZone zone(serverZone);
            server = Serve();
        }
        ASSERT_GT(port, 0) << serverZone;
        TimeZone game("Asia/Shanghai");
        const std::string time = Velmet::wire::RequestTime::Now();
        using namespace std::chrono;
        const int64_t unixMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        // The game's clock really is eight hours ahead of UTC (China keeps no summer time).
        EXPECT_NEAR(static_cast<double>(std::stoll(time) -
                                        std::stoll(Velmet::wire::RequestTime::FromUnix(unixMs, 0))),
                    8.0 * 3600 * 1000, 60000.0);
        auto res = Client()->Get(ApiUrl::Login(Signer(), time, "", "1.0").c_str());
        ASSERT_TRUE(res) << serverZone;
        // The time sent is 8 hours ahead of the server's local clock in the first round and 15 or
        // 16 in the second, depending on summer time in Los Angeles. The login has to be accepted
        // in both.
        EXPECT_EQ(res->status, 200) << serverZone << ": " << res->body;
        server->Signal(SIGTERM);
        EXPECT_EQ(server->Wait(), 0);
    }
}

TEST_F(ServerProcess, KilledMidRedemptionsItLosesNoneThatWasAnswered) {
    constexpr int kCodes = 400;
    {
        // Storage and admin are closed at the end of this block, before the server opens the same
        // database file.
        auto storage = Velmet::server::OpenStorage({dir / "publisher.db", "", 1});
        Velmet::server::Admin admin(*storage);
        // The amount is i + 1 because an amount of 0 is refused, so CODE-0 grants 1 and CODE-399
        // grants 400.
        for (int i = 0; i < kCodes; ++i) admin.AddGiftCode("CODE-" + std::to_string(i), {{"金币", i + 1}});
    }
    auto server = Serve();
    ASSERT_GT(port, 0);
    auto login = Client()->Get(ApiUrl::Login(Signer(), Velmet::wire::RequestTime::Now(), "", "1.0").c_str());
    ASSERT_TRUE(login);
    const std::string user =
        Velmet::WebTool::JsonToObject<Velmet::wire::TorvaneResponse<Velmet::wire::LoginResponce>>(login->body)
            ->data.user_id;

    std::mutex mutex;
    std::set<int> answered;  // codes whose reply granted their product
    std::atomic<int> count = 0;
    std::vector<std::thread> clients;
    for (int t = 0; t < 8; ++t) {
        clients.emplace_back([&, t] {
            auto client = Client();
            // Each thread takes every eighth code from its own start, 50 in all: thread 3 asks for
            // 3, 11 and so on up to 395. No code is asked for twice, so an empty reply cannot come
            // from another thread's redemption.
            for (int i = t; i < kCodes; i += 8) {
                const auto target = ApiUrl::GiftCode(Signer(), Velmet::wire::RequestTime::Now(), user,
                                                     "CODE-" + std::to_string(i));
                auto res = client->Get(target.c_str());
                if (!res) return;  // the server is gone
                const auto reply = Velmet::WebTool::JsonToObject<
                    Velmet::wire::TorvaneResponse<std::vector<Velmet::wire::GiftCodeResponce>>>(res->body);
                // A code counts as answered only once its reply has arrived and been parsed. A
                // redemption stored just before the kill but not yet answered may go either way,
                // and the test makes no claim about it.
                if (res->status == 200 && reply && reply->data.size() == 1) {
                    std::lock_guard lock(mutex);
                    answered.insert(i);
                    ++count;
                }
            }
        });
    }
    while (count < 80) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // SIGKILL cannot be handled, so the server gets no chance to finish or write anything. At
    // least 80 of the 400 codes have been answered by now, while the threads are still sending.
    server->Signal(SIGKILL);
    server->Wait();
    // After the join no thread touches `answered`, so it can be read from here on without the
    // mutex.
    for (auto& c : clients) c.join();
    ASSERT_LT(answered.size(), static_cast<size_t>(kCodes)) << "killed too late to prove anything";

    // The next start reads the database, and every redemption that was answered is there.
    server = Serve();
    ASSERT_GT(port, 0);
    auto client = Client();
    for (const int i : answered) {
        const auto target =
            ApiUrl::GiftCode(Signer(), Velmet::wire::RequestTime::Now(), user, "CODE-" + std::to_string(i));
        auto res = client->Get(target.c_str());
        ASSERT_TRUE(res);
        // The reply must be the refusal for an invalid or already redeemed code, with no data. If
        // the kill had lost a redemption, the code would be free again and this request would be
        // granted its product.
        EXPECT_EQ(res->body, R"({"errno":0,"data":[],"msg":"礼包码无效或已领取"})")
            << "CODE-" << i << " granted twice";
    }
    server->Signal(SIGTERM);
    EXPECT_EQ(server->Wait(), 0);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "publisher.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    // The check gives a single row with the text "ok" when it finds no damage, and otherwise rows
    // that describe the problems. It runs after the server has ended, on the file as the kill and
    // the restart left it.
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    // The statement has to go first: sqlite3_close refuses to close a connection that still has
    // one open.
    sqlite3_finalize(check);
    sqlite3_close(db);
}

}  // namespace
}  // namespace qv::test
