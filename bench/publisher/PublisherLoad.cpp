// Load figures of the account server: signed login requests driven by wrk over HTTPS against a server
// in this process, on SQLite or on a throw-away PostgreSQL cluster. Returning players (known user ids,
// read only) and new installations (an empty user id: every request makes a user) are measured apart.
// Prints requests per second and latency percentiles; fails when any request went wrong.
//
//   bench_publisher_load [--store sqlite|postgresql] [--requests 10000] [--connections 50] [--threads 2]
//                        [--server-cores N] [--rate R] [--kind returning|new]
//
// --server-cores runs the server on N event loops pinned to N cores of its own, wrk on the others;
// --rate offers that many requests a second (connections pause between requests) instead of as many as
// the server answers. Without --store (or --kind) both run, one after the other, and the rates of the two
// stores are compared.
#include <CLI/CLI.hpp>

#include <nlohmann/json.hpp>

#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "publisher/client/ApiUrl.h"
#include "publisher/server/Crypto.h"
#include "publisher/server/PublisherServer.h"
#include "publisher/server/RequestLog.h"
#include "publisher/server/ServerSettings.h"
#include "publisher/server/Storage.h"
#include "publisher/wire/RequestTime.h"
#include "tests/support/PostgresCluster.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCertificate.h"

namespace {

using namespace Velmet::server;

constexpr int kSkipped = 77;  // ctest's code for a skipped test
constexpr const char* kKey = "load-signing-key-0123456789";

struct Run {
    std::string store;
    std::string kind;  // "returning" or "new"
    int requests = 10000;
    int connections = 50;
    int threads = 2;
    int server_cores = 0;          // 0: unpinned, the server's default loops
    int rate = 0;                  // requests a second offered; 0: as fast as answered
    int database_connections = 0;  // 0: the server's default
};

// The CPUs this process may use, in order.
std::vector<int> AllowedCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) cpus.push_back(c);
    return cpus;
}

// Pins the calling thread (and the threads it starts from now on) to `cpus`.
void PinTo(const std::vector<int>& cpus) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int c : cpus) CPU_SET(c, &set);
    sched_setaffinity(0, sizeof set, &set);
}

std::string CpuList(const std::vector<int>& cpus) {
    std::string list;
    for (const int c : cpus) list += (list.empty() ? "" : ",") + std::to_string(c);
    return list;
}

// Lua source returning the signed targets; every value is digits, hex or the fixed version.
std::string PathsFile(const qv::test::TempDir& dir, const Run& run, const std::vector<std::string>& users) {
    std::ofstream out(dir / "paths.lua");
    out << "return {\n";
    const Velmet::ApiUrl::Credentials c{"", "1", kKey};
    for (int i = 0; i < run.requests; ++i) {
        const std::string& user =
            users.empty() ? std::string() : users[static_cast<size_t>(i) % users.size()];
        out << "\"" << Velmet::ApiUrl::Login(c, Velmet::wire::RequestTime::Now(), user, "1.0") << "\",\n";
    }
    out << "}\n";
    return dir / "paths.lua";
}

// Runs one store and kind; `rate` gets the requests answered a second.
int Measure(const Run& run, double& rate) {
    qv::test::TempDir dir("qv_publisher_load");
    ServerSettings s;
    s.data_folder = dir.String();
    s.port = 0;
    s.packages = {{"1", kKey}};
    s.id_card_hash_key = Crypto::RandomHex(32);
    if (run.database_connections > 0) s.database_connections = run.database_connections;
    if (run.store == "postgresql") {
        qv::test::PostgresCluster::State state{};
        std::string why;
        auto* cluster = qv::test::PostgresCluster::Shared(&state, &why);
        if (!cluster) {
            std::fprintf(stderr, "%s\n", why.c_str());
            return state == qv::test::PostgresCluster::State::NotInstalled ? kSkipped : 1;
        }
        s.database = cluster->NewDatabase();
    }
    const auto cert = qv::test::TestCertificate::Make(dir.String());
    s.certificate = cert.certFile;
    s.private_key = cert.keyFile;
    auto storage = OpenStorage({s.SqlitePath(), s.database, s.database_connections});

    std::vector<std::string> users;
    if (run.kind == "returning") {
        for (int i = 0; i < 1000; ++i) {
            users.push_back(Crypto::RandomHex(16));
            storage->CreateUser({users.back(), "1", true}, "1.0");
        }
    }
    // The server's request log counts the answers (as a server's log would cost), so that wrk can be
    // told to finish (SIGINT) once all have come: its run is timed, not counted.
    std::atomic<int> served = 0;
    RequestLog log([&served](const std::string&) { ++served; });
    const std::vector<int> cpus = AllowedCpus();
    std::vector<std::string> wrkCommand;
    if (run.server_cores > 0 && static_cast<int>(cpus.size()) > run.server_cores) {
        const std::vector<int> serverCpus(cpus.begin(), cpus.begin() + run.server_cores);
        s.threads = run.server_cores;
        PinTo(serverCpus);  // the server's threads start below and keep it
        wrkCommand = {"taskset", "-c",
                      CpuList(std::vector<int>(cpus.begin() + run.server_cores, cpus.end()))};
    }
    PublisherServer server(s, *storage, &log);
    server.Start();
    PinTo(cpus);

    setenv("QV_LOAD_PATHS", PathsFile(dir, run, users).c_str(), 1);
    setenv("QV_LOAD_THREADS", std::to_string(run.threads).c_str(), 1);
    const int pause = run.rate > 0 ? std::max(1, run.connections * 1000 / run.rate) : 0;
    setenv("QV_LOAD_DELAY_MS", std::to_string(pause).c_str(), 1);
    for (const std::string& arg :
         {std::string("wrk"), "-t" + std::to_string(run.threads), "-c" + std::to_string(run.connections),
          std::string("-d120s"), std::string("--timeout"), std::string("10s"), std::string("-s"),
          std::string(QV_LOAD_SCRIPT), server.Origin()})
        wrkCommand.push_back(arg);
    qv::test::ChildProcess wrk(wrkCommand, /*withOutput=*/true);
    // A connection's worth more, so that wrk has surely seen the first `requests` answers arrive.
    const int enough = run.requests + run.connections;
    while (served < enough && !wrk.Exited()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    wrk.Signal(SIGINT);
    std::string output, line;
    while (wrk.ReadLine(line, 30)) output += line + "\n";
    const int rc = wrk.Wait();
    server.Stop();
    const size_t json = output.rfind("{\"answered\"");
    if (rc != 0 || json == std::string::npos) {
        std::fprintf(stderr, "wrk failed (exit code %d):\n%s\n", rc, output.c_str());
        return 1;
    }
    const auto r = nlohmann::json::parse(output.substr(json, output.find('\n', json) - json));
    const int answered = r["answered"], refused = r["refused"];
    const int errors = r["socket_errors"].get<int>() + r["status_errors"].get<int>() + refused;
    rate = answered / r["seconds"].get<double>();
    const std::string cores =
        run.server_cores > 0 ? ", server on " + std::to_string(run.server_cores) + " cores" : "";
    const std::string offered = run.rate > 0 ? ", offered " + std::to_string(run.rate) + "/s" : "";
    std::printf(
        "publisher login load: %s, %s users%s%s: %d signed logins over %d connections: %.0f requests/s, "
        "p50 %.2f ms, p99 %.2f ms, max %.2f ms, %d errors\n",
        run.store.c_str(), run.kind.c_str(), cores.c_str(), offered.c_str(), answered, run.connections, rate,
        r["p50_ms"].get<double>(), r["p99_ms"].get<double>(), r["max_ms"].get<double>(), errors);
    const auto counts = storage->Counts();
    const int64_t expectedUsers = run.kind == "new" ? answered : 1000;
    if (errors != 0 || answered < run.requests || counts.users < expectedUsers) {
        std::fprintf(stderr, "load run failed: %d answered of %d, %d errors, %lld users\n", answered,
                     run.requests, errors, static_cast<long long>(counts.users));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Signed login load on the publisher account server, driven by wrk"};
    Run run;
    std::vector<std::string> stores = {"sqlite", "postgresql"};
    cli.add_option("--store", stores, "sqlite, postgresql, or both")
        ->check(CLI::IsMember({"sqlite", "postgresql"}));
    cli.add_option("--requests", run.requests, "Signed logins per kind of user")
        ->check(CLI::Range(100, 1000000));
    cli.add_option("--connections", run.connections, "Connections kept open")->check(CLI::Range(1, 1000));
    cli.add_option("--threads", run.threads, "wrk threads")->check(CLI::Range(1, 64));
    cli.add_option("--server-cores", run.server_cores,
                   "Event loops of the server, pinned to cores of their own")
        ->check(CLI::Range(0, 256));
    cli.add_option("--database-connections", run.database_connections,
                   "Store connections, also the storage pool's threads (0: the server's default)")
        ->check(CLI::Range(0, 256));
    cli.add_option("--rate", run.rate, "Requests a second offered (0: as fast as answered)")
        ->check(CLI::Range(0, 10000000));
    std::vector<std::string> kinds = {"returning", "new"};
    cli.add_option("--kind", kinds, "returning, new, or both")->check(CLI::IsMember({"returning", "new"}));
    CLI11_PARSE(cli, argc, argv);
    if (run.connections < run.threads) run.threads = run.connections;
    if (qv::test::RunProgram({"wrk", "--version"}) < 0) {
        std::fprintf(stderr, "wrk is not installed (tools/deps.sh installs it): the load run is skipped\n");
        return kSkipped;
    }
    for (const std::string& kind : kinds) {
        std::map<std::string, double> rates;
        for (const std::string& store : stores) {
            run.kind = kind;
            run.store = store;
            if (const int rc = Measure(run, rates[store]); rc != 0) return rc;
        }
        if (rates.size() == 2)
            std::printf("publisher login load: %s users, postgresql at %.2f x sqlite's rate\n", kind.c_str(),
                        rates["postgresql"] / rates["sqlite"]);
    }
    return 0;
}
