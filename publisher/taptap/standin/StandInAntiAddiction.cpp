#include "publisher/taptap/standin/StandInAntiAddiction.h"

#include <algorithm>

#include "publisher/taptap/standin/StandInAccounts.h"
#include "publisher/taptap/standin/StandInClock.h"
#include "publisher/taptap/standin/StandInCodes.h"

namespace qv::taptap {

StandInAntiAddiction::StandInAntiAddiction(StandInAccounts& accounts, const StandInClock& clock,
                                           AntiAddictionRules rules)
    : _accounts(accounts), _clock(clock), _rules(rules) {}

// Writes the seconds counted since the last save. The accounts are held by reference and must
// still exist here.
StandInAntiAddiction::~StandInAntiAddiction() {
    Save();
}

void StandInAntiAddiction::Init(const AntiAddictionConfig& config,
                                std::shared_ptr<AntiAddictionCallback> callback) {
    _config = config;
    _callback = std::move(callback);
    _initialised = true;
}

StandInAccount* StandInAntiAddiction::Account() const {
    return _account_id.empty() ? nullptr : _accounts.FindById(_account_id);
}

void StandInAntiAddiction::Start(const std::string& accountId) {
    Save();
    _account_id = accountId;
    _permission = {};
    const LocalTime now = _clock.Now();
    _last_tick = now.seconds;
    if (StandInAccount* account = Account()) {
        StartDay(*account, now);
        Judge(*account, now, true);
    }
}

void StandInAntiAddiction::Tick() {
    StandInAccount* account = Account();
    if (!account) return;
    const LocalTime now = _clock.Now();
    StartDay(*account, now);
    if (_permission.allowed) {
        const double played = std::clamp(now.seconds - _last_tick, 0.0, kMaxTickSeconds);
        account->played_seconds += played;
        _unsaved += played;
    }
    _last_tick = now.seconds;
    Judge(*account, now, false);
    if (_unsaved >= kSaveEverySeconds) Save();
}

// The count is per day: it starts again at midnight.
void StandInAntiAddiction::StartDay(StandInAccount& account, const LocalTime& now) {
    if (account.playedDay == now.Day()) return;
    account.playedDay = now.Day();
    account.played_seconds = 0;
}

// Reports only changes: whether play is allowed, or why it is stopped.
void StandInAntiAddiction::Judge(StandInAccount& account, const LocalTime& now, bool starting) {
    const AntiAddictionVerdict verdict = _rules.Evaluate(account.age_range, now, account.played_seconds);
    const bool changed = starting || verdict.allowed != _permission.allowed ||
                         (!verdict.allowed && verdict.code != _permission.code);
    if (!changed) return;
    const bool resumed = !starting && verdict.allowed;
    _permission.allowed = verdict.allowed;
    _permission.code = resumed ? StandInCodes::kPlayResumed : verdict.code;
    _permission.message = _rules.Message(verdict);
    if (!verdict.allowed) Save();
    Report(_permission.code, _permission.message);
}

void StandInAntiAddiction::Report(int code, const std::string& message) const {
    if (_callback) _callback->OnCallback(code, message);
}

void StandInAntiAddiction::Save() {
    if (_unsaved <= 0) return;
    // Only the trigger is cleared. The totals live in the accounts, so a later save still includes
    // them if this one fails.
    _unsaved = 0;
    _accounts.Save();
}

}  // namespace qv::taptap
