#pragma once
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>

#include "publisher/client/ApiUrl.h"
#include "publisher/server/PublisherServer.h"
#include "publisher/server/RequestLog.h"
#include "publisher/server/ServerSettings.h"
#include "publisher/server/Storage.h"
#include "publisher/wire/RequestTime.h"
#include "tests/support/PostgresCluster.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCertificate.h"

namespace qv::test {

enum class Store { Sqlite, Postgres };

inline std::string StoreName(const ::testing::TestParamInfo<Store>& info) {
    return info.param == Store::Sqlite ? "SQLite" : "PostgreSQL";
}

// Settings of a server for one test: two packages, a fresh folder, any free port on 127.0.0.1.
inline Velmet::server::ServerSettings TestSettings(const std::string& folder) {
    Velmet::server::ServerSettings s;
    s.data_folder = folder;
    s.port = 0;
    s.packages = {{"7", "package-seven-signing-key"}, {"8", "package-eight-signing-key"}};
    s.id_card_hash_key = "0123456789abcdef0123456789abcdef0123456789abcdef";
    s.threads = 16;
    return s;
}

// A fresh store of the test's kind: an SQLite file in `folder`, or a new database of the shared
// PostgreSQL cluster (the test is skipped when PostgreSQL is not installed).
class StoreTest : public ::testing::TestWithParam<Store> {
  protected:
    void SetUp() override {
        settings = TestSettings(dir.String());
        if (GetParam() == Store::Postgres) {
            QV_REQUIRE_POSTGRES(cluster);
            settings.database = cluster->NewDatabase();
        }
    }
    Velmet::server::StorageSettings StorageOf() const {
        return {settings.SqlitePath(), settings.database, settings.database_connections};
    }

    TempDir dir{"qv_publisher_server"};
    Velmet::server::ServerSettings settings;
};

// An account server over HTTPS on a store of the test's kind, with a client that verifies it.
class ServerTest : public StoreTest {
  protected:
    static constexpr const char* kKey = "package-seven-signing-key";

    void SetUp() override {
        StoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const TestCertificate cert = TestCertificate::Make(dir.String());
        caFile = cert.caFile;
        settings.certificate = cert.certFile;
        settings.private_key = cert.keyFile;
        StartServer();
    }
    void TearDown() override {
        if (server) server->Stop();
    }
    void StartServer() {
        storage = Velmet::server::OpenStorage(StorageOf());
        log = std::make_unique<Velmet::server::RequestLog>(&logText);
        server = std::make_unique<Velmet::server::PublisherServer>(settings, *storage, log.get());
        server->Start();
    }

    std::unique_ptr<httplib::SSLClient> Client() const {
        auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", server->Port());
        c->set_ca_cert_path(caFile.c_str());
        c->enable_server_certificate_verification(true);
        c->set_read_timeout(10, 0);
        return c;
    }
    struct Reply {
        int status = 0;
        std::string body;
        httplib::Headers headers;
    };
    Reply Get(const std::string& target) const {
        auto res = Client()->Get(target.c_str());
        if (!res) return {};
        return {res->status, res->body, res->headers};
    }

    // Signed addresses of the account API, as the game builds them.
    Velmet::ApiUrl::Credentials Signer(const char* package = "7", const char* key = kKey) const {
        return {"", package, key};
    }
    static std::string Now() { return Velmet::wire::RequestTime::Now(); }
    static std::string MinutesFromNow(int minutes) {
        return std::to_string(std::stoll(Now()) + int64_t{minutes} * 60000);
    }
    // The time of a game on UTC, `minutes` from now.
    static std::string UtcMinutesFromNow(int minutes) {
        using namespace std::chrono;
        const int64_t unixMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        return Velmet::wire::RequestTime::FromUnix(unixMs + int64_t{minutes} * 60000, 0);
    }
    std::string Login(const std::string& user_id = "", const std::string& time = Now()) const {
        return Velmet::ApiUrl::Login(Signer(), time, user_id, "1.0");
    }
    std::ostringstream logText;
    std::string caFile;
    std::unique_ptr<Velmet::server::Storage> storage;
    std::unique_ptr<Velmet::server::RequestLog> log;
    std::unique_ptr<Velmet::server::PublisherServer> server;
};

}  // namespace qv::test
