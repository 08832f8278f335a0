/*
 * Checks where a client's server address, package, version and key come from: flags, then
 * publisher.json, then the values in content. Load reads the settings into state shared by the
 * whole process, and a client has them laid over its own fields when its object is activated. Load
 * therefore has to run before the client is made. Bad files and refused addresses are judged by
 * what reaches the log.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "publisher/client/ApiClient.h"
#include "publisher/client/PublisherSettings.h"
#include "tests/support/TempDir.h"

using namespace qv;
using namespace Velmet;

namespace {

// The environment variable and the loaded settings outlive a test, so both are cleared before and
// after each one; a key set in the shell cannot leak in either.
class PublisherSettingsTest : public ::testing::Test {
  protected:
    PublisherSettingsTest() {
        unsetenv(PublisherSettings::kKeyVariable);
        PublisherSettings::Reset();
    }
    ~PublisherSettingsTest() override {
        unsetenv(PublisherSettings::kKeyVariable);
        PublisherSettings::Reset();
    }
    // A client with content values, after the settings were laid over them.
    ApiClient* Client(const char* url = "https://content.example", const char* package = "content-pkg") {
        // The object starts inactive so that the content values are in place before activation
        // lays the settings over them.
        GameObject* go = GameObject::CreateInactive("Api");
        auto* client = go->AddComponent<ApiClient>();
        client->server_url = url;
        client->package_id = package;
        client->game_version = "0.1";
        go->SetActive(true);
        return client;
    }

    test::TempDir data{"qv_settings"};
    Engine engine;
};

TEST_F(PublisherSettingsTest, FlagsWinOverTheFileAndTheFileOverContent) {
    data.Write("publisher.json", R"({ // comments are fine
        "server_url": "https://file.example", "package_id": "file-pkg", "key": "file-key",
        "game_version": "2.0", "ca_file": "certs/ca.pem" })");
    PublisherSettings::Values flags;
    flags.server_url = "https://flag.example";
    flags.game_version = "";  // an empty flag is no flag
    PublisherSettings::Load(data.String(), flags);
    ApiClient* c = Client();
    EXPECT_EQ(c->server_url, "https://flag.example");
    EXPECT_EQ(c->package_id, "file-pkg");
    EXPECT_EQ(c->game_version, "2.0");
    EXPECT_EQ(c->key, "file-key");
    // A relative ca_file is taken from the directory that holds publisher.json.
    EXPECT_EQ(PublisherSettings::CaFile(), data / "certs/ca.pem");

    // A directory without the file is no error, and loading from it replaces the earlier settings
    // entirely, flags included.
    PublisherSettings::Load(data.String() + "/nowhere", {});
    ApiClient* plain = Client();
    EXPECT_EQ(plain->server_url, "https://content.example");
    EXPECT_EQ(plain->key, "");
    EXPECT_EQ(PublisherSettings::CaFile(), "");
}

TEST_F(PublisherSettingsTest, TheKeyComesFromTheEnvironmentOrTheFileAndNeverFromContent) {
    data.Write("publisher.json", R"({ "key": "file-key" })");
    setenv(PublisherSettings::kKeyVariable, "env-key", 1);
    PublisherSettings::Load(data.String(), {});
    EXPECT_EQ(Client()->key, "env-key");
    const TypeInfo* type = TypeRegistry::Find("ApiClient");
    ASSERT_NE(type, nullptr);
    // Content sets components through their registered fields, so a key that is not registered
    // cannot be stored there.
    for (const FieldInfo& f : type->fields) EXPECT_NE(f.name, "key");
}

TEST_F(PublisherSettingsTest, BadFilesAreReportedWithoutTheirValuesAndSkipped) {
    struct Case {
        const char* file;
        const char* logged;
        LogLevel level;
    } cases[] = {
        {R"({ "key": "s3cr3t", )", "is not a JSON object", LogLevel::Error},
        {R"(["s3cr3t"])", "is not a JSON object", LogLevel::Error},
        {R"({ "key": 12345, "package_id": "s3cr3t" })", "'key'", LogLevel::Error},
        {R"({ "kye": "s3cr3t" })", "unknown member 'kye'", LogLevel::Warning},
    };
    for (const Case& c : cases) {
        data.Write("publisher.json", c.file);
        // A fresh capture for each case keeps an earlier file's message from satisfying this one.
        LogCapture log;
        PublisherSettings::Load(data.String(), {});
        EXPECT_TRUE(log.Contains(c.logged, c.level)) << c.file;
        for (const LogEntry& e : log.Entries())
            EXPECT_EQ(e.message.find("s3cr3t"), std::string::npos) << e.message;
        EXPECT_FALSE(PublisherSettings::Current().key) << c.file;
    }
}

TEST_F(PublisherSettingsTest, OnlyHttpsServersOrThisMachineAreSpokenTo) {
    // Plain http is kept only for this machine, and a host that merely begins with 127. does not
    // count as that. A refused address leaves server_url empty.
    struct Case {
        const char* url;
        bool kept;
    } cases[] = {{"https://api.example", true},     {"http://127.0.0.1:8080", true},
                 {"http://localhost:9", true},      {"http://api.example", false},
                 {"ftp://api.example", false},      {"api.example", false},
                 {"http://127.evil.example", false}};
    for (const Case& c : cases) {
        LogCapture log;
        ApiClient* client = Client(c.url);
        EXPECT_EQ(client->server_url, c.kept ? c.url : "") << c.url;
        EXPECT_EQ(log.Contains("is refused"), !c.kept) << c.url;
    }
}

}  // namespace
