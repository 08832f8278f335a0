// Running a server: its settings, the development certificates, the one-step development set-up that
// the game then trusts, plain HTTP on this machine only, and the admin operations' checks.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "publisher/client/PublisherSettings.h"
#include "publisher/server/Admin.h"
#include "publisher/server/DevCertificates.h"
#include "publisher/server/DevSetup.h"
#include "publisher/server/PublisherServer.h"
#include "publisher/server/ServerSettings.h"
#include "publisher/server/Storage.h"
#include "tests/publisher/server/ServerFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPictures.h"

namespace qv::test {
namespace {

using namespace Velmet::server;

// Checks what has to be right before a server can run, with each test working in a temporary
// folder of its own. Settings go from a JSON file through Load to Validate, and the error text is
// part of what is tested. The certificate and set-up tests write real files, then read them back
// through OpenSSL or through the loaders of the server and the game, so both sides are compared on
// the same output. The last tests start a server over plain HTTP and run the admin operations
// against a real SQLite store. An environment variable and the game's current settings are shared
// by the whole process, so the tests that set them also clear them.
std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Keeps the nine permission bits and drops the file type. The structure starts zeroed, so a file
// that does not exist gives 0 and fails a comparison with 0600.
unsigned Mode(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

// An empty text means that nothing was thrown. Exceptions of other types pass through and fail the
// test, so an error of the wrong kind is not taken for a settings error.
std::string SettingsErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const SettingsError& e) {
        return e.what();
    }
    return "";
}

TEST(ServerSettings, AreReadFromTheFileAndCheckedBeforeServing) {
    TempDir dir;
    dir.Write("server.json", R"({ // comments are allowed
        "packages": {"7": "a-signing-key-of-some-length"}, "id_card_hash_key": "00112233445566778899aabbccddeeff",
        "listen": "0.0.0.0", "port": 9443, "threads": 8, "public_url": "https://api.example.com" })");
    ServerSettings s = ServerSettings::Load(dir.String());
    EXPECT_EQ(s.packages.at("7"), "a-signing-key-of-some-length");
    EXPECT_EQ(s.port, 9443);
    EXPECT_EQ(s.threads, 8);
    // The file names no certificate, so this is the default, a relative path that Resolve places
    // under the data folder.
    EXPECT_EQ(s.Resolve(s.certificate), dir / "tls/server.pem");
    EXPECT_EQ(s.SqlitePath(), dir / "publisher.db");
    EXPECT_NO_THROW(s.Validate());

    s.plain_http = true;  // on every address: refused
    EXPECT_NE(SettingsErrorOf([&] { s.Validate(); }).find("loopback"), std::string::npos);
    for (const char* local : {"127.0.0.1", "127.8.0.1", "::1", "localhost"}) {
        s.listen = local;
        EXPECT_NO_THROW(s.Validate()) << local;
    }
    // A private network address can still be reached from other machines, so plain HTTP is refused
    // here as well.
    s.listen = "192.168.1.10";
    EXPECT_THROW(s.Validate(), SettingsError);

    // The variable is read during Load, so it has to be set before the call. Removing it
    // afterwards keeps later tests on their own SQLite files.
    setenv(ServerSettings::kDatabaseVariable, "host=/run/db dbname=p", 1);
    EXPECT_EQ(ServerSettings::Load(dir.String()).database, "host=/run/db dbname=p");
    unsetenv(ServerSettings::kDatabaseVariable);
}

TEST(ServerSettings, WrongSettingsAreNamedButSecretsNeverShown) {
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {R"({"packages": {"7": "short"}, "id_card_hash_key": "00112233445566778899aabbccddeeff"})",
         "shorter than 16"},
        {R"({"packages": {}, "id_card_hash_key": "00112233445566778899aabbccddeeff"})", "no packages"},
        {R"({"packages": {"7": "a-signing-key-of-some-length"}})", "id_card_hash_key"},
        {R"({"packages": {"7 7": "a-signing-key-of-some-length"}, "id_card_hash_key": "00112233445566778899aabbccddeeff"})",
         "cannot be a package id"},
        {R"({"packages": {"7": 5}})", "must be a text"},
        {R"({"port": "8443"})", "'port' has the wrong kind"},
        {R"({"threads": -1})", "'threads' is out of range"},
        {R"({"listen_on": "x"})", "unknown member 'listen_on'"},
        {R"([1, 2])", "not a JSON object"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.Write("server.json", c.file);
        // Load and Validate run together because some mistakes may show while reading and others
        // only when the values are checked. The table does not depend on which of the two reports
        // them.
        const std::string error = SettingsErrorOf([&] { ServerSettings::Load(dir.String()).Validate(); });
        EXPECT_NE(error.find(c.says), std::string::npos) << c.file << " -> " << error;
        EXPECT_EQ(error.find("a-signing-key"), std::string::npos) << error;
        // The quote is part of the search on purpose. The expected message "shorter than 16"
        // itself contains "short", so searching for the bare word would fail on a correct message.
        EXPECT_EQ(error.find("short\""), std::string::npos) << error;
    }
}

// Whether `cert` chains to `ca` and names `host`.
bool Trusted(const std::string& caFile, const std::string& certFile, const std::string& host) {
    FILE* f = std::fopen(certFile.c_str(), "r");
    X509* cert = PEM_read_X509(f, nullptr, nullptr, nullptr);
    std::fclose(f);
    X509_STORE* store = X509_STORE_new();
    // The store holds just the given authority and none of the system's, so a certificate signed
    // by anyone else does not pass.
    X509_STORE_load_file(store, caFile.c_str());
    X509_STORE_CTX* ctx = X509_STORE_CTX_new();
    X509_STORE_CTX_init(ctx, store, cert, nullptr);
    const bool chained = X509_verify_cert(ctx) == 1;
    const bool named = X509_check_host(cert, host.c_str(), host.size(), 0, nullptr) == 1 ||
                       X509_check_ip_asc(cert, host.c_str(), 0) == 1;
    // The context goes first because it refers to both the store and the certificate.
    X509_STORE_CTX_free(ctx);
    X509_STORE_free(store);
    X509_free(cert);
    return chained && named;
}

TEST(DevCertificates, MakeAnAuthorityOnceAndServerCertificatesItSigns) {
    TempDir dir;
    const auto first = DevCertificates::Make(dir / "tls", DevCertificates::DefaultNames());
    for (const char* host : {"localhost", "127.0.0.1", "::1"})
        EXPECT_TRUE(Trusted(first.ca_certificate, first.certificate, host)) << host;
    // The chain is as good as before, so this can fail only on the name. It shows that Trusted
    // really tests both.
    EXPECT_FALSE(Trusted(first.ca_certificate, first.certificate, "example.com"));
    EXPECT_EQ(Mode(first.ca_key), 0600u);
    EXPECT_EQ(Mode(first.private_key), 0600u);

    // The bytes are kept in memory because the second call works in the same folder and replaces
    // the server certificate there.
    const std::string ca = ReadFileBytes(first.ca_certificate);
    const std::string oldCert = ReadFileBytes(first.certificate);
    const auto second = DevCertificates::Make(dir / "tls", {"game.test", "10.0.0.5"});
    EXPECT_EQ(ReadFileBytes(second.ca_certificate), ca) << "the authority the game trusts stays";
    EXPECT_NE(ReadFileBytes(second.certificate), oldCert);
    EXPECT_TRUE(Trusted(second.ca_certificate, second.certificate, "game.test"));
    EXPECT_TRUE(Trusted(second.ca_certificate, second.certificate, "10.0.0.5"));
    EXPECT_THROW(DevCertificates::Make(dir / "tls", {"bad name;rm"}), std::runtime_error);
}

TEST(DevSetup, ReadiesAServerAndAGameThatTrustsIt) {
    TempDir dir;
    // The game already has settings, with one value that set-up must replace and one it must leave
    // alone. Further down, server_url is the new address while game_version is still "2.0".
    dir.Write("game/publisher.json", R"({ "game_version": "2.0", "server_url": "https://old.example" })");
    DevSetup::Options o;
    o.data_folder = dir / "server";
    o.game_data_folder = dir / "game";
    o.package_id = "7";
    o.server_url = "https://127.0.0.1:9443";
    const auto r = DevSetup::Init(o);
    EXPECT_EQ(Mode(r.server_settings), 0600u);
    EXPECT_EQ(Mode(r.game_settings), 0600u);
    EXPECT_EQ(Mode(dir / "server"), 0700u);
    // A folder that was there keeps its permissions.
    std::filesystem::create_directories(dir / "existing");
    // 0755 differs from the 0700 of a folder that set-up makes itself, so a change of permissions
    // would show.
    std::filesystem::permissions(dir / "existing", std::filesystem::perms(0755));
    DevSetup::Init({dir / "existing", "7", "", o.server_url});
    EXPECT_EQ(Mode(dir / "existing"), 0755u);

    ServerSettings server = ServerSettings::Load(dir / "server");
    EXPECT_NO_THROW(server.Validate());
    ASSERT_EQ(server.packages.count("7"), 1u);
    // The generated key has at least 32 characters, twice the minimum of 16 that Validate asks
    // for.
    EXPECT_GE(server.packages.at("7").size(), 32u);

    Velmet::PublisherSettings::Load(dir / "game", {});
    const auto& game = Velmet::PublisherSettings::Current();
    EXPECT_EQ(game.server_url, "https://127.0.0.1:9443");
    EXPECT_EQ(game.package_id, "7");
    // The game signs with its copy of the key and the server checks with its own, so requests work
    // only if both files hold the same one.
    EXPECT_EQ(game.key, server.packages.at("7"));
    EXPECT_EQ(game.game_version, "2.0");
    EXPECT_EQ(game.ca_file, r.ca_certificate);
    // Current() is shared by the whole process. Without the reset, later tests would see this
    // folder's server and key.
    Velmet::PublisherSettings::Reset();

    // Again: the keys stay, so a game set up before still signs right.
    DevSetup::Init(o);
    // Read into a new object so that the keys now in the file can be compared with those loaded
    // before the second Init.
    const ServerSettings again = ServerSettings::Load(dir / "server");
    EXPECT_EQ(again.packages.at("7"), server.packages.at("7"));
    EXPECT_EQ(again.id_card_hash_key, server.id_card_hash_key);
}

TEST(PlainHttp, IsServedOnThisMachineWhenAskedFor) {
    TempDir dir;
    ServerSettings s = TestSettings(dir.String());
    s.plain_http = true;
    s.Validate();
    // The server holds a reference to the storage, so the storage is declared first and destroyed
    // after it.
    auto storage = OpenStorage({s.SqlitePath(), "", 2});
    PublisherServer server(s, *storage, nullptr);
    server.Start();
    EXPECT_TRUE(server.Origin().starts_with("http://127.0.0.1:"));
    // The settings ask for port 0, so the real port is known only after Start().
    httplib::Client client("127.0.0.1", server.Port());
    auto res = client.Get("/health");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    server.Stop();

    s.plain_http = false;  // HTTPS without a certificate does not start
    // The exception comes from the constructor, so a missing certificate shows up before Start()
    // is ever called.
    EXPECT_THROW(PublisherServer(s, *storage, nullptr), std::runtime_error);
}

TEST(Admin, ChecksWhatItIsGivenBeforeWritingAnything) {
    TempDir dir;
    auto storage = OpenStorage({dir / "publisher.db", "", 2});
    Admin admin(*storage);
    dir.Write("banner.png", Png(16, 8));
    // The name ends in .png but the content begins like a GIF, so the refusal below has to come
    // from the bytes and not from the name.
    dir.Write("not-a-picture.png", "GIF89a....");
    // A PNG header that claims 5000 x 10 pixels.
    std::string huge = Png(16, 8);
    // Bytes 16 to 19 of a PNG hold the width, highest byte first: 0x13 is 19 and 0x88 is 136, so
    // 19 * 256 + 136 = 5000. The height in the next four bytes stays 8, and just the header is
    // changed.
    huge[16] = 0, huge[17] = 0, huge[18] = 0x13, huge[19] = static_cast<char>(0x88);
    dir.Write("huge.png", huge);

    EXPECT_THROW(admin.AddActivityWithPicture(dir / "not-a-picture.png", "", 0), AdminError);
    EXPECT_THROW(admin.AddActivityWithPicture(dir / "huge.png", "", 0), AdminError);
    EXPECT_THROW(admin.AddActivityWithPicture(dir / "missing.png", "", 0), AdminError);
    // The picture itself is fine here, so the refusal is due to the link, whose scheme would run a
    // script. The next call does the same for a picture address with a file scheme.
    EXPECT_THROW(admin.AddActivityWithPicture(dir / "banner.png", "javascript:alert(1)", 0), AdminError);
    EXPECT_THROW(admin.AddActivityWithUrl("file:///etc/passwd", "", 0), AdminError);
    EXPECT_THROW(admin.AddGiftCode("", {{"金币", 1}}), AdminError);
    // Tabs separate the columns of the listing checked at the end, so a code containing one would
    // also make that output ambiguous.
    EXPECT_THROW(admin.AddGiftCode("TAB\tCODE", {{"金币", 1}}), AdminError);
    EXPECT_THROW(admin.AddGiftCode(std::string(65, 'C'), {{"金币", 1}}), AdminError);
    EXPECT_THROW(admin.AddGiftCode("NONE", {}), AdminError);
    EXPECT_THROW(admin.AddGiftCode("ZERO", {{"金币", 0}}), AdminError);
    // Both counts are still 0, which shows that each refusal above came before anything was
    // stored, including the calls that had a valid picture or code.
    EXPECT_EQ(storage->Counts().activities, 0);
    EXPECT_EQ(storage->Counts().gift_codes, 0);

    const int64_t id = admin.AddActivityWithPicture(dir / "banner.png", "https://game.example/e", 1);
    admin.AddGiftCode("SPRING", {{"金币", 100}, {"宝石", 5}});
    // Adding an existing code is refused and does not replace it: the listing below still shows
    // 100 and 5, and one gift code in total.
    EXPECT_THROW(admin.AddGiftCode("SPRING", {{"金币", 1}}), AdminError);
    std::ostringstream out;
    admin.ListActivities(out);
    admin.ListGiftCodes(out);
    admin.Stats(out);
    // The picture's name is computed from the same bytes through PictureName, so the expected text
    // follows the naming rule instead of fixing a name here.
    EXPECT_EQ(out.str(), std::to_string(id) + "\tposition 1\t/pictures/" +
                             Admin::PictureName(Png(16, 8)).first +
                             "\thttps://game.example/e\n"
                             "SPRING\t金币 x100, 宝石 x5\tredeemed 0 times\n"
                             "users 0 (real-name checked 0)\nactivities 1\ngift codes 1\nredemptions 0\n");
}

}  // namespace
}  // namespace qv::test
