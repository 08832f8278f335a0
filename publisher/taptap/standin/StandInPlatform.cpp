#include "publisher/taptap/standin/StandInPlatform.h"

#include <exception>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "publisher/taptap/sdk/TapException.h"
#include "publisher/taptap/standin/StandInCodes.h"
#include "publisher/taptap/standin/StandInDialog.h"
#include "publisher/taptap/standin/StandInIds.h"
#include "publisher/taptap/standin/SystemClock.h"

namespace qv::taptap {
namespace {

constexpr int64_t kTokenLifetime = 7200;

// Moves the clock out of the options, so _options.clock is null afterwards and the platform's
// _clock owns it.
std::unique_ptr<StandInClock> ClockOf(StandInOptions& options) {
    if (options.clock) return std::move(options.clock);
    return std::make_unique<SystemClock>();
}

const char* RegionName(TapRegion region) {
    return region == TapRegion::MainlandChina ? "mainland China" : "global";
}

TapFailure Cancelled() {
    return {true, StandInCodes::kLoginCancelled, "the player cancelled the sign-in"};
}

}  // namespace

StandInPlatform::StandInPlatform(StandInOptions options)
    : _options(std::move(options)),
      _clock(ClockOf(_options)),
      _accounts(_options.accounts_file),
      _anti_addiction(_accounts, *_clock, _options.rules),
      _scripted(_options.scripted_logins.begin(), _options.scripted_logins.end()) {}

// A login still open is failed here, so its task does not stay pending after the platform is gone.
StandInPlatform::~StandInPlatform() {
    if (_login) EndLogin(TapFailure{false, 0, "the platform shut down"});
}

void StandInPlatform::Init(const TapConfig& config) {
    _config = config;
    _core_ready = true;
    if (config.client_id.empty())
        Log::Warning("TapTap stand-in: the core configuration has no client id; sign-in will be refused");
    Log::Info("TapTap stand-in: client '" + config.client_id + "', server '" + config.server_url + "', " +
              RegionName(config.region));
}

void StandInPlatform::InitLogin(const std::string& client_id) {
    _login_client_id = client_id;
}

std::string StandInPlatform::NotReadyReason() const {
    if (!_core_ready) return "the SDK is not initialised";
    if (_config.client_id.empty()) return "no client id is configured";
    if (_config.client_token.empty()) return "no client token is configured";
    if (_login_client_id.empty()) return "the login module is not initialised";
    if (_login_client_id != _config.client_id)
        return "the login module was initialised for another client id";
    return {};
}

// A refusal is not thrown: the caller gets a task that has already failed. Otherwise the task
// stays open until RunCallbacks carries out the script or reads the player's answer.
std::shared_ptr<TapTask<AccessToken>> StandInPlatform::Login() {
    auto task = std::make_shared<TapTask<AccessToken>>();
    if (const std::string reason = NotReadyReason(); !reason.empty()) {
        task->Fail({true, StandInCodes::kNotReady, reason});
        return task;
    }
    if (_login) {
        task->Fail({true, StandInCodes::kLoginBusy, "a sign-in is already open"});
        return task;
    }
    _accounts.Ensure();
    PendingLogin login{task, std::nullopt, {}};
    // A script is used up here but carried out by the next RunCallbacks, so a scripted login also
    // completes after Login has returned.
    if (!_scripted.empty()) {
        login.script = _scripted.front();
        _scripted.pop_front();
    } else if (!OpenDialog(login)) {
        task->Fail({false, 0, "the sign-in dialog cannot be shown"});
        return task;
    }
    _login = std::move(login);
    return task;
}

bool StandInPlatform::OpenDialog(PendingLogin& login) {
    GameObject* root = nullptr;
    try {
        root = Assets::LoadPrefab(_options.dialog_prefab)->Instantiate();
    } catch (const std::exception& e) {
        Log::Error(std::string("TapTap stand-in: the sign-in dialog failed to load: ") + e.what());
        return false;
    }
    StandInDialog* dialog = root ? root->GetComponent<StandInDialog>() : nullptr;
    if (!dialog) {
        Log::Error("TapTap stand-in: " + _options.dialog_prefab + " has no StandInDialog on its root");
        if (root) Object::Destroy(root);
        return false;
    }
    // A platform screen: it stays when the game changes scenes.
    if (!root->transform()->Parent()) root->MarkDontDestroyOnLoad();
    const std::string list = AccountList();
    if (list.empty()) {
        dialog->ShowAccounts("no accounts in {0}", _accounts.Path());
    } else {
        dialog->ShowAccounts("accounts: {0}", list);
    }
    login.dialog.Reset(dialog);
    return true;
}

std::string StandInPlatform::AccountList() const {
    std::string list;
    for (const StandInAccount& a : _accounts.All())
        list += (list.empty() ? "" : ", ") + a.name + " (" + AgeRangeName(a.age_range) + ")";
    return list;
}

std::shared_ptr<TapTask<TapProfile>> StandInPlatform::FetchProfile() {
    auto task = std::make_shared<TapTask<TapProfile>>();
    if (!_core_ready) {
        task->Fail({true, StandInCodes::kNotReady, "the SDK is not initialised"});
        return task;
    }
    _profiles.push_back(task);
    return task;
}

void StandInPlatform::SetAntiAddictionCallback(std::shared_ptr<AntiAddictionCallback> callback) {
    _anti_addiction.SetCallback(std::move(callback));
}

void StandInPlatform::InitAntiAddiction(const AntiAddictionConfig& config,
                                        std::shared_ptr<AntiAddictionCallback> callback) {
    _anti_addiction.Init(config, std::move(callback));
}

AntiAddictionConfig& StandInPlatform::ActiveAntiAddictionConfig() {
    return _anti_addiction.Config();
}

void StandInPlatform::StartupWithTapTap(const std::string& userIdentifier) {
    const std::string& game_id = _anti_addiction.Config().game_id;
    if (!_anti_addiction.Initialised() || game_id.empty())
        throw TapException(StandInCodes::kAntiAddictionNotReady,
                           "the anti-addiction service is not initialised");
    const StandInAccount* account = _signed_in.empty() ? nullptr : _accounts.FindById(_signed_in);
    if (!account || StandInIds::Openid(account->id, game_id) != userIdentifier)
        throw TapException(StandInCodes::kUnknownUser,
                           "'" + userIdentifier + "' is not the signed-in account");
    _anti_addiction.Start(account->id);
}

const PlayPermission& StandInPlatform::CurrentPlayPermission() const {
    return _anti_addiction.Permission();
}

void StandInPlatform::RunCallbacks() {
    AnswerLogin();
    AnswerProfiles();
    _anti_addiction.Tick();
}

StandInDialog* StandInPlatform::Dialog() const {
    return _login ? _login->dialog.get() : nullptr;
}

void StandInPlatform::AnswerLogin() {
    if (!_login) return;
    if (_login->script) {
        AnswerScript(*_login->script);
    } else {
        AnswerDialog(_login->dialog.get());
    }
}

// The script lives inside _login, which SignIn and EndLogin clear, so each case returns straight
// after them and nothing reads it again.
void StandInPlatform::AnswerScript(const ScriptedLogin& script) {
    switch (script.outcome) {
        case ScriptedLogin::Outcome::SignIn:
            if (const StandInAccount* account = _accounts.FindByName(script.account)) {
                SignIn(*account);
            } else {
                EndLogin(TapFailure{true, StandInCodes::kUnknownAccount,
                                    "no account named '" + script.account + "'"});
            }
            return;
        case ScriptedLogin::Outcome::Cancel:
            EndLogin(Cancelled());
            return;
        case ScriptedLogin::Outcome::Fail:
            EndLogin(TapFailure{script.code != 0, script.code, script.message});
            return;
    }
}

// The dialog stays open on an unknown name, so that the player can correct it; closing it cancels.
void StandInPlatform::AnswerDialog(StandInDialog* dialog) {
    if (!dialog) {
        EndLogin(Cancelled());
        return;
    }
    const auto answer = dialog->TakeAnswer();
    if (!answer) return;
    if (!answer->sign_in) {
        EndLogin(Cancelled());
        return;
    }
    if (const StandInAccount* account = _accounts.FindByName(answer->account_name)) {
        SignIn(*account);
        return;
    }
    dialog->ShowMessage(answer->account_name.empty() ? "type the name of an account"
                                                     : "no account named '" + answer->account_name + "'");
}

void StandInPlatform::SignIn(const StandInAccount& account) {
    _signed_in = account.id;
    AccessToken token;
    token.access_token = StandInIds::RandomHex(20);
    token.mac_key = StandInIds::RandomHex(20);
    token.expires_in = kTokenLifetime;
    auto task = _login->task;
    if (StandInDialog* dialog = _login->dialog.get()) dialog->Close();
    _login.reset();
    task->Complete(std::move(token));
}

// Needs an open login. _signedIn is left alone, so after a cancelled or failed sign-in the account
// signed in before remains the current one.
void StandInPlatform::EndLogin(TapFailure failure) {
    auto task = _login->task;
    if (StandInDialog* dialog = _login->dialog.get()) dialog->Close();
    _login.reset();
    task->Fail(std::move(failure));
}

void StandInPlatform::AnswerProfiles() {
    if (_profiles.empty()) return;
    const StandInAccount* account = _signed_in.empty() ? nullptr : _accounts.FindById(_signed_in);
    for (const auto& task : _profiles) {
        if (!account) {
            task->Fail({true, StandInCodes::kNotSignedIn, "nobody is signed in"});
            continue;
        }
        task->Complete(TapProfile{StandInIds::Openid(account->id, _config.client_id),
                                  StandInIds::Unionid(account->id), account->name, ""});
    }
    _profiles.clear();
}

}  // namespace qv::taptap
