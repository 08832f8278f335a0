// A frame of the game with a TapTap account signed in: the stand-in platform's callbacks (its
// anti-addiction checks counting play time on the system clock and judging it against the rules) and
// the stop screen's poll of the permission, for an adult who plays on and for a minor whose play the
// rules stopped. Heap allocations are counted once the sign-in is through.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/AllocCounter.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "publisher/taptap/AntiAddictionPause.h"
#include "publisher/taptap/TapPlatform.h"
#include "publisher/taptap/TapTapService.h"
#include "publisher/taptap/standin/StandInPlatform.h"
#include "publisher/taptap/standin/SystemClock.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// A stand-in whose rules stop every minor at once (the allowed hours are empty) or let anyone play.
std::unique_ptr<qv::taptap::StandInPlatform> Platform(const std::string& folder, const char* account) {
    qv::taptap::StandInOptions options;
    options.accounts_file = folder + "/taptap-accounts.json";
    options.clock = std::make_unique<qv::taptap::SystemClock>();
    options.scripted_logins = {{qv::taptap::ScriptedLogin::Outcome::SignIn, account}};
    options.rules.play_from_hour = options.rules.play_until_hour = 0;
    return std::make_unique<qv::taptap::StandInPlatform>(std::move(options));
}

void BM_SignedInFrame(benchmark::State& state) {
    const bool minor = state.range(0) == 1;
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("qv-bench-taptap-" + std::to_string(state.range(0))))
            .string();
    std::filesystem::create_directories(folder);
    qv::Application::SetPersistentDataPath(folder);
    {
        qv::Engine engine;
        auto platform = Platform(folder, minor ? "child" : "adult");
        qv::taptap::StandInPlatform& standIn = *platform;
        qv::taptap::TapPlatform::Install(std::move(platform));

        qv::GameObject* root = qv::GameObject::CreateInactive("TapTap");
        qv::GameObject* panel = qv::GameObject::Create("Play Stopped");
        panel->transform()->SetParent(root->transform());
        auto* service = root->AddComponent<qv::taptap::TapTapService>();
        service->client_id = "bench-client";
        service->client_token = "bench-token";
        root->AddComponent<qv::taptap::AntiAddictionPause>()->SetPanel(panel);
        root->SetActive(true);
        engine.Frame(kFrame);
        service->Login();
        for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
        if (standIn.AntiAddiction().AccountId().empty() || standIn.CurrentPlayPermission().allowed == minor)
            state.SkipWithError("the sign-in did not go through");

        const uint64_t allocs = qv::bench::Allocations();
        for (auto _ : state) engine.Frame(kFrame);
        state.counters["allocs_per_frame"] =
            static_cast<double>(qv::bench::Allocations() - allocs) / static_cast<double>(state.iterations());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SignedInFrame)->Arg(0)->Arg(1)->Iterations(60 * 60)->Unit(benchmark::kMicrosecond);

}  // namespace
