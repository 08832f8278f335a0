#pragma once
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace qv::test {

// A throw-away PostgreSQL cluster for the tests of one process: initdb and pg_ctl on a temporary folder,
// reached through a Unix socket in that folder only (no TCP port), stopped and removed at exit. As
// root the server programs run as the user "postgres", since initdb refuses root.
class PostgresCluster {
  public:
    enum class State { Running, NotInstalled, Failed };

    // The process's cluster, started on first use. When it is not running, `why` says why: the server
    // programs are not installed (a test should skip), or they failed to start (a test should fail).
    static PostgresCluster* Shared(State* state, std::string* why);

    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // A connection string to a new, empty database of its own.
    std::string NewDatabase();
    std::string ConnectionString(const std::string& database) const;
    // Runs one SQL statement of the test's own on a database; throws when it fails.
    static void Execute(const std::string& connection, const std::string& sql);

    // Where initdb and pg_ctl are; empty when PostgreSQL's server programs are not installed.
    static std::string BinaryFolder();

  private:
    PostgresCluster() = default;
    bool Start(std::string* why);
    int Run(const std::string& program, const std::vector<std::string>& args, std::string* output) const;

    std::string _bin;
    std::unique_ptr<TempDir> _dir;
    int _port = 0;
    bool _asPostgres = false;
    bool _running = false;
    int _databases = 0;
};

}  // namespace qv::test

// Skips the test when PostgreSQL is not installed; fails it when it is but does not start.
#define QV_REQUIRE_POSTGRES(cluster)                                                          \
    ::qv::test::PostgresCluster* cluster = nullptr;                                           \
    do {                                                                                      \
        ::qv::test::PostgresCluster::State state_{};                                          \
        std::string why_;                                                                     \
        cluster = ::qv::test::PostgresCluster::Shared(&state_, &why_);                        \
        if (state_ == ::qv::test::PostgresCluster::State::NotInstalled) GTEST_SKIP() << why_; \
        if (!cluster) FAIL() << why_;                                                         \
    } while (0)
