/*
 * Builds and holds the one platform object that the game reaches through Sdk(). The first request
 * creates it from the current settings and keeps it in the engine's service, so later requests
 * return the same object. Installing another replaces it, and the network phase drives whichever
 * one is held.
 */
#include "publisher/taptap/TapPlatform.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "publisher/taptap/TapTapSettings.h"
#include "publisher/taptap/standin/ScriptedClock.h"
#include "publisher/taptap/standin/StandInPlatform.h"

namespace qv::taptap {
namespace {

std::unique_ptr<taptap::TapSdk> MakeStandIn(const TapTapSettings::Values& settings) {
    taptap::StandInOptions options;
    options.accounts_file =
        (std::filesystem::path(Application::PersistentDataPath()) / TapPlatform::kAccountsFile).string();
    if (settings.clock) options.clock = std::make_unique<taptap::ScriptedClock>(*settings.clock);
    // Scripted answers stand for a player who is not there: a windowed run always asks the player.
    if (Application::IsHeadless()) options.scripted_logins = settings.login;
    return std::make_unique<taptap::StandInPlatform>(std::move(options));
}

std::unique_ptr<taptap::TapSdk> MakeFromSettings() {
    const TapTapSettings::Values& settings = TapTapSettings::Current();
    if (settings.platform != TapTapSettings::kStandIn)
        Log::Error("TapTap: unknown platform '" + settings.platform + "' in " + TapTapSettings::kFileName +
                   "; using the stand-in");
    return MakeStandIn(settings);
}

}  // namespace

TapPlatform::TapPlatform() = default;
TapPlatform::~TapPlatform() = default;

taptap::TapSdk& TapPlatform::Sdk() {
    TapPlatform& platform = Engine::Instance().Service<TapPlatform>();
    // The settings are read only when nothing is held yet, so they must be loaded before the first
    // call; later changes do not reach a platform already built.
    if (!platform._sdk) platform._sdk = MakeFromSettings();
    return *platform._sdk;
}

void TapPlatform::Install(std::unique_ptr<taptap::TapSdk> sdk) {
    // The former platform is destroyed by this assignment, so references obtained from Sdk()
    // before it must not be used afterwards. After installing null, the next Sdk() call builds
    // from the settings.
    Engine::Instance().Service<TapPlatform>()._sdk = std::move(sdk);
}

void TapPlatform::OnPhase(FramePhase phase) {
    // This phase does not create the platform: until something asks for it there are no callbacks
    // to run.
    if (phase == FramePhase::Network && _sdk) _sdk->RunCallbacks();
}

}  // namespace qv::taptap
