#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "publisher/taptap/TapPlatform.h"
#include "publisher/taptap/TapTapService.h"
#include "publisher/taptap/TapTapSettings.h"
#include "publisher/taptap/standin/StandInPlatform.h"
#include "tests/publisher/taptap/ManualClock.h"
#include "tests/support/TempDir.h"

namespace qv::test {
using namespace qv::taptap;

// An engine with its own data folder, a stand-in platform on a manual clock (Monday 6 May 2024, 10:00)
// and a TapTapService with a game bar, woken as a scene load wakes it.
class TapTapFixture : public ::testing::Test {
  protected:
    static constexpr const char* kClientId = "test-client";
    static constexpr const char* kClientToken = "client-token-not-for-logs";

    TapTapFixture() {
        // Points saved data at the temporary folder, so tests do not touch real files or each
        // other's.
        Application::SetPersistentDataPath(dir.String());
        TapTapSettings::Reset();
    }
    // The settings are static and outlive the fixture. Resetting them here and in the constructor
    // keeps values set by one test out of the next.
    ~TapTapFixture() override { TapTapSettings::Reset(); }

    taptap::StandInPlatform& InstallStandIn(std::vector<taptap::ScriptedLogin> logins = {},
                                            taptap::LocalTime start = taptap::LocalTime::FromCivil(2024, 5, 6,
                                                                                                   10)) {
        auto manual = std::make_unique<ManualClock>(start);
        clock = manual.get();
        taptap::StandInOptions options;
        options.accounts_file = dir / "accounts.json";
        options.clock = std::move(manual);
        options.scripted_logins = std::move(logins);
        auto platform = std::make_unique<taptap::StandInPlatform>(std::move(options));
        standIn = platform.get();
        TapPlatform::Install(std::move(platform));
        return *standIn;
    }

    TapTapService* MakeService(std::string token = kClientToken) {
        // Created inactive so that all fields are filled before the service wakes and reads them.
        // Another call makes a second service and points service and bar at it, leaving the first
        // alive.
        GameObject* go = GameObject::CreateInactive("TapTap");
        bar = GameObject::Create("Game Bar");
        bar->transform()->SetParent(go->transform());
        service = go->AddComponent<TapTapService>();
        service->gameBar = bar;
        service->client_id = kClientId;
        service->client_token = std::move(token);
        service->server_url = "https://tap.example";
        go->SetActive(true);
        return service;
    }

    // Each frame is a sixtieth of a second.
    void Frames(int n) { engine.RunFrames(n, 1.f / 60.f); }

    // The information lines, in order.
    std::vector<std::string> InfoLines() const {
        std::vector<std::string> lines;
        for (const LogEntry& e : log.Entries())
            if (e.level == LogLevel::Info) lines.push_back(e.message);
        return lines;
    }
    // Index of the first information line starting with `prefix`, -1 when none.
    int LineIndex(const std::string& prefix) const {
        // rfind with start 0 matches only at the beginning of a line. Indexes count information
        // lines alone and shift when the log is cleared.
        const auto lines = InfoLines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
        return -1;
    }

    // Built in this order and destroyed in reverse, so the folder outlives the engine and the log.
    TempDir dir{"qv_taptap"};
    Engine engine;
    LogCapture log;
    ManualClock* clock = nullptr;
    taptap::StandInPlatform* standIn = nullptr;
    TapTapService* service = nullptr;
    GameObject* bar = nullptr;
};

}  // namespace qv::test
