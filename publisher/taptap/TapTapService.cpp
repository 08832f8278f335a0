/*
 * Takes a player from client configuration through login to the anti-addiction checks. Creation
 * lays the settings over the fields and sets the SDK up with them; Login then starts a routine
 * that waits first for the token and then for the profile, whose openid starts the checks. The
 * calls go to the shared platform object, and a single callback common to all services logs its
 * events.
 */
#include "publisher/taptap/TapTapService.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/TypeRegistry.h"
#include "publisher/taptap/TapPlatform.h"
#include "publisher/taptap/TapTapSettings.h"
#include "publisher/taptap/sdk/TapException.h"
#include "publisher/taptap/sdk/TapSdk.h"

namespace qv::taptap {

namespace {

// Writes every anti-addiction event to the log. The message is appended as it is: braces in it are
// text, not placeholders.
class LoggingCallback final : public taptap::AntiAddictionCallback {
  public:
    void OnCallback(int code, const std::string& message) override {
        Log::Info("code: " + std::to_string(code) + " error Message: " + message);
    }
};

// One callback for every service and every registration.
const std::shared_ptr<taptap::AntiAddictionCallback>& SharedCallback() {
    static const std::shared_ptr<taptap::AntiAddictionCallback> callback =
        std::make_shared<LoggingCallback>();
    return callback;
}

}  // namespace

void TapTapService::Reflect(TypeBuilder<TapTapService>& b) {
    b.Field("gameBar", &TapTapService::gameBar);
    b.Field("client_id", &TapTapService::client_id);
    b.Field("server_url", &TapTapService::server_url);
    b.Method<&TapTapService::Login>("Login");
}

void TapTapService::OnCreate() {
    // The settings must come first: Init hands the fields to the SDK as they stand, so in the
    // other order their overrides would miss the set-up.
    TapTapSettings::ApplyTo(*this);
    Init();
}

void TapTapService::Init() {
    taptap::TapSdk& sdk = TapPlatform::Sdk();
    sdk.Init(taptap::TapConfig{client_id, client_token, server_url, taptap::TapRegion::MainlandChina});
    sdk.InitLogin(client_id);
    const auto& callback = SharedCallback();
    sdk.SetAntiAddictionCallback(callback);
    sdk.InitAntiAddiction(taptap::AntiAddictionConfig{client_id, /*show_switch_account=*/false}, callback);
    sdk.ActiveAntiAddictionConfig().game_id = client_id;
}

void TapTapService::OnStart() {
    if (GameObject* bar = gameBar.get()) bar->SetActive(false);
}

void TapTapService::Login() {
    StartRoutine(LoginRoutine());
}

Routine TapTapService::LoginRoutine() {
    // The routine holds its own share of the task, which keeps the result alive across the wait.
    // Value and Failure may be read only afterwards, when one of the two is filled.
    const auto login = TapPlatform::Sdk().Login();
    co_await WaitFor(*login);
    if (login->Succeeded()) {
        Log::Info("TapTap 登录成功 accessToken: " + login->Value().RedactedJson());
    } else if (const taptap::TapFailure& failure = login->Failure(); failure.sdk) {
        Log::Info("encounter exception:" + std::to_string(failure.code) + " message:" + failure.message);
        if (failure.code == taptap::TapFailure::kLoginCancelled) Log::Info("登录取消");
    }
    // Shown before the profile is requested, so a failure further down still leaves the bar
    // visible.
    if (GameObject* bar = gameBar.get()) bar->SetActive(true);
    // A failed or cancelled login does not end the routine. The profile request decides: with
    // nobody signed in it fails, and the check after the wait throws.
    const auto profile = TapPlatform::Sdk().FetchProfile();
    co_await WaitFor(*profile);
    if (!profile->Succeeded()) taptap::ThrowFailure(profile->Failure());
    // The checks start before the line below is logged, so if they throw, it is not written.
    QuickAntiAddiction(profile->Value().openid);
    Log::Info("TapTap 登录成功 profile: " + profile->Value().ToJson());
}

void TapTapService::QuickAntiAddiction(const std::string& userIdentifier) {
    TapPlatform::Sdk().StartupWithTapTap(userIdentifier);
}

}  // namespace qv::taptap
