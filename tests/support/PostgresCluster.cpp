/*
 * Starts one private PostgreSQL server per test process and hands out fresh databases on it.
 * Shared finds the server programs and calls Start, which makes the folder, runs initdb and then
 * pg_ctl; the outcome is kept in static variables for later callers. NewDatabase then connects to
 * the "postgres" database to create each new one. The static owner's destructor stops the server
 * at process exit.
 */
#include "tests/support/PostgresCluster.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <vector>

#include "tests/support/Subprocess.h"

namespace qv::test {
namespace fs = std::filesystem;

std::string PostgresCluster::BinaryFolder() {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec))
        if (fs::exists(entry.path() / "bin" / "initdb") && fs::exists(entry.path() / "bin" / "pg_ctl"))
            found.push_back(entry.path() / "bin");
    // Paths compare as text, so with folders 14 and 16 the one under 16 is chosen.
    if (!found.empty()) return std::max_element(found.begin(), found.end())->string();
    if (const char* path = std::getenv("PATH")) {
        std::string dirs = path;
        for (size_t start = 0; start <= dirs.size();) {
            // A missing ':' gives npos, which min turns into the end of the text. For "/a:/b" the
            // entries are 0 to 2 and 3 to 5; start then becomes 6, past the size of 5, and the
            // loop ends.
            const size_t end = std::min(dirs.find(':', start), dirs.size());
            const fs::path dir = dirs.substr(start, end - start);
            if (!dir.empty() && fs::exists(dir / "initdb") && fs::exists(dir / "pg_ctl")) return dir.string();
            start = end + 1;
        }
    }
    return {};
}

PostgresCluster* PostgresCluster::Shared(State* state, std::string* why) {
    static std::unique_ptr<PostgresCluster> cluster;
    static State result = State::Failed;
    static std::string reason;
    static bool tried = false;
    if (!tried) {
        // Set before the attempt, so a failed start is remembered and reported to each later
        // caller rather than tried again.
        tried = true;
        auto c = std::unique_ptr<PostgresCluster>(new PostgresCluster());
        c->_bin = BinaryFolder();
        if (c->_bin.empty()) {
            result = State::NotInstalled;
            reason =
                "PostgreSQL's server programs (initdb, pg_ctl) are not installed: the PostgreSQL tests "
                "are skipped (tools/deps.sh installs the package 'postgresql')";
        } else if (c->Start(&reason)) {
            result = State::Running;
            // Ownership moves to the static pointer only after a successful start; in the other
            // states Shared returns null.
            cluster = std::move(c);
        }
    }
    if (state) *state = result;
    if (why) *why = reason;
    return cluster.get();
}

int PostgresCluster::Run(const std::string& program, const std::vector<std::string>& args,
                         std::string* output) const {
    std::vector<std::string> argv;
    // As root the command becomes "runuser -u postgres -- <program> ...", where "--" keeps runuser
    // from taking the program's own options.
    if (_asPostgres) argv = {"runuser", "-u", "postgres", "--"};
    argv.push_back((fs::path(_bin) / program).string());
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, output);
}

bool PostgresCluster::Start(std::string* why) {
    _dir = std::make_unique<TempDir>("qv_postgres");
    _asPostgres = ::geteuid() == 0;
    if (_asPostgres) {
        const passwd* pw = ::getpwnam("postgres");
        if (!pw) {
            *why = "running as root, and there is no user 'postgres' to run the PostgreSQL server as";
            return false;
        }
        // The folder was created by root, but initdb and the server run as "postgres" and must be
        // able to create files in it.
        if (::chown(_dir->String().c_str(), pw->pw_uid, pw->pw_gid) != 0) {
            *why = "cannot hand the cluster's folder to the user 'postgres'";
            return false;
        }
    }
    std::random_device seed;
    // The remainder is 0 to 19999, so the number lies between 20000 and 39999.
    _port = 20000 + static_cast<int>(seed() % 20000);  // names the socket file only
    const std::string data = *_dir / "db";
    std::string output;
    if (Run("initdb", {"-D", data, "-A", "trust", "-U", "qv", "-E", "UTF8", "--locale=C", "--no-sync"},
            &output) != 0) {
        *why = "initdb failed:\n" + output;
        return false;
    }
    // The empty listen_addresses turns TCP off, and -k puts the socket in the temporary folder,
    // which ConnectionString passes as the host.
    const std::string options = "-p " + std::to_string(_port) + " -k " + _dir->String() +
                                " -c listen_addresses= -c max_connections=200";
    // With -w pg_ctl returns once the server is ready, or fails after 60 seconds, so callers can
    // connect as soon as Start succeeds.
    if (Run("pg_ctl", {"-D", data, "-o", options, "-l", *_dir / "server.log", "-w", "-t", "60", "start"},
            &output) != 0) {
        *why = "pg_ctl could not start the test cluster:\n" + output;
        return false;
    }
    _running = true;
    return true;
}

PostgresCluster::~PostgresCluster() {
    // This body runs before the members are destroyed, so the server has been told to stop before
    // _dir deletes its files.
    if (_running) Run("pg_ctl", {"-D", *_dir / "db", "-m", "fast", "-w", "stop"}, nullptr);
}

std::string PostgresCluster::ConnectionString(const std::string& database) const {
    return "host=" + _dir->String() + " port=" + std::to_string(_port) + " user=qv dbname=" + database;
}

void PostgresCluster::Execute(const std::string& connection, const std::string& sql) {
    PGconn* c = PQconnectdb(connection.c_str());
    PGresult* r = PQexec(c, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    // Copied now because the message belongs to the connection, which PQfinish frees.
    const std::string error = PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    if (!ok) throw std::runtime_error("PostgreSQL test statement failed: " + error);
}

std::string PostgresCluster::NewDatabase() {
    std::string name = "t";
    name += std::to_string(::getpid());
    name += '_';
    // Process 4321 gets t4321_1 first and t4321_2 next; the counter keeps names distinct within
    // the cluster.
    name += std::to_string(++_databases);
    // The name is made here of digits and letters, never outside text: safe as an identifier.
    Execute(ConnectionString("postgres"), "CREATE DATABASE " + name);
    return ConnectionString(name);
}

}  // namespace qv::test
