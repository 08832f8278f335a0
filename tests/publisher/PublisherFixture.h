#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/net/HttpClient.h"
#include "publisher/client/EntryGame.h"
#include "publisher/client/PublisherSettings.h"
#include "publisher/wire/RequestTime.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/TempDir.h"

namespace qv::test {

// An HTTPS test server, a data folder of its own (preferences), and an engine whose client trusts the
// server. Routes go on `server` in the test's SetUp before StartServer().
class PublisherTest : public ::testing::Test {
  protected:
    PublisherTest() {
        Application::SetPersistentDataPath(data.String());
        Preferences::Reload();
        Velmet::PublisherSettings::Reset();
        Velmet::wire::RequestTime::SetFixedForTests("");
        Velmet::EntryGame::first_in = true;
        net::HttpClient::Get().SetCaFile(server.CaFile());
    }
    ~PublisherTest() override { Velmet::wire::RequestTime::SetFixedForTests(""); }

    // Runs paced frames until the predicate holds; false after `seconds` of wall-clock time.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            engine.Frame(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void RunFor(double seconds) {
        RunUntil([] { return false; }, seconds);
    }

    TempDir data{"qv_publisher"};
    HttpsTestServer server;
    Engine engine;  // goes first, so its connections close before the server stops
};

}  // namespace qv::test
