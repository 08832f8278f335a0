#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "publisher/taptap/sdk/TapSdk.h"
#include "publisher/taptap/standin/StandInAccounts.h"
#include "publisher/taptap/standin/StandInAntiAddiction.h"
#include "publisher/taptap/standin/StandInOptions.h"

namespace qv::taptap {

class StandInDialog;

// A game platform of our own behind the SDK interface, for a machine without the real one. Login opens
// a sign-in dialog drawn by the game (or takes a scripted answer); accounts, with their age ranges, come
// from a small local file; each account has a stable openid per client id and gets a fresh access token
// at every sign-in; the anti-addiction service applies AntiAddictionRules with an injectable clock.
// Failure and event codes: StandInCodes.
class StandInPlatform final : public TapSdk {
  public:
    explicit StandInPlatform(StandInOptions options);
    ~StandInPlatform() override;

    void Init(const TapConfig& config) override;
    void InitLogin(const std::string& client_id) override;
    std::shared_ptr<TapTask<AccessToken>> Login() override;
    std::shared_ptr<TapTask<TapProfile>> FetchProfile() override;
    void SetAntiAddictionCallback(std::shared_ptr<AntiAddictionCallback> callback) override;
    void InitAntiAddiction(const AntiAddictionConfig& config,
                           std::shared_ptr<AntiAddictionCallback> callback) override;
    AntiAddictionConfig& ActiveAntiAddictionConfig() override;
    void StartupWithTapTap(const std::string& userIdentifier) override;
    const PlayPermission& CurrentPlayPermission() const override;
    void RunCallbacks() override;

    StandInAccounts& Accounts() { return _accounts; }
    StandInAntiAddiction& AntiAddiction() { return _anti_addiction; }
    // The open sign-in dialog, or null.
    StandInDialog* Dialog() const;
    // The signed-in account's id, empty when nobody is signed in.
    const std::string& SignedInAccount() const { return _signed_in; }

  private:
    struct PendingLogin {
        std::shared_ptr<TapTask<AccessToken>> task;
        std::optional<ScriptedLogin> script;
        Ref<StandInDialog> dialog;
    };

    std::string NotReadyReason() const;
    bool OpenDialog(PendingLogin& login);
    void AnswerLogin();
    void AnswerScript(const ScriptedLogin& script);
    void AnswerDialog(StandInDialog* dialog);
    void SignIn(const StandInAccount& account);
    void EndLogin(TapFailure failure);
    void AnswerProfiles();
    std::string AccountList() const;

    StandInOptions _options;
    std::unique_ptr<StandInClock> _clock;
    StandInAccounts _accounts;
    StandInAntiAddiction _anti_addiction;
    std::deque<ScriptedLogin> _scripted;
    TapConfig _config;
    bool _core_ready = false;
    std::string _login_client_id;
    std::optional<PendingLogin> _login;
    std::vector<std::shared_ptr<TapTask<TapProfile>>> _profiles;
    std::string _signed_in;
};

}  // namespace qv::taptap
