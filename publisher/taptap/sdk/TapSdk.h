#pragma once
#include <memory>
#include <string>

#include "publisher/taptap/sdk/AccessToken.h"
#include "publisher/taptap/sdk/AntiAddictionCallback.h"
#include "publisher/taptap/sdk/AntiAddictionConfig.h"
#include "publisher/taptap/sdk/PlayPermission.h"
#include "publisher/taptap/sdk/TapConfig.h"
#include "publisher/taptap/sdk/TapProfile.h"
#include "publisher/taptap/sdk/TapTask.h"

namespace qv::taptap {

// The game platform the game signs players in with: core set-up, account login and the anti-addiction
// service (age range and play-time rules for minors). Everything runs on the main thread: requests
// complete, and events arrive, while RunCallbacks runs once a frame.
class TapSdk {
  public:
    virtual ~TapSdk() = default;

    // Core initialisation; the other modules work only after it.
    virtual void Init(const TapConfig& config) = 0;

    // Account login.
    virtual void InitLogin(const std::string& client_id) = 0;
    // Completes with the access token, or fails (code 80002 when the player cancelled).
    virtual std::shared_ptr<TapTask<AccessToken>> Login() = 0;
    // The signed-in account's profile; fails when nobody is signed in.
    virtual std::shared_ptr<TapTask<TapProfile>> FetchProfile() = 0;

    // Anti-addiction. The callback receives every event; registering again replaces it.
    virtual void SetAntiAddictionCallback(std::shared_ptr<AntiAddictionCallback> callback) = 0;
    virtual void InitAntiAddiction(const AntiAddictionConfig& config,
                                   std::shared_ptr<AntiAddictionCallback> callback) = 0;
    // The configuration in force, which the game may change after initialisation.
    virtual AntiAddictionConfig& ActiveAntiAddictionConfig() = 0;
    // Starts the checks for a signed-in account, identified by its openid; from here on the service
    // runs its own rules and reports through the callback. Throws TapException when it cannot start.
    virtual void StartupWithTapTap(const std::string& userIdentifier) = 0;
    // Whether play may go on now, for the game to pause and resume by.
    virtual const PlayPermission& CurrentPlayPermission() const = 0;

    // The platform's own work: answers of its screens, requests completing, play-time checks.
    virtual void RunCallbacks() = 0;
};

}  // namespace qv::taptap
