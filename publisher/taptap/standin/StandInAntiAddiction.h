#pragma once
#include <memory>
#include <string>

#include "publisher/taptap/sdk/AntiAddictionCallback.h"
#include "publisher/taptap/sdk/AntiAddictionConfig.h"
#include "publisher/taptap/sdk/PlayPermission.h"
#include "publisher/taptap/standin/AntiAddictionRules.h"

namespace qv::taptap {

class StandInAccounts;
class StandInClock;
struct StandInAccount;

// The stand-in's anti-addiction service: for the account whose checks were started, it counts play
// time on the wall clock while play is allowed, applies the rules every tick, and reports each change
// through the callback (the StandInCodes events): play allowed at the start, stopped with the reason,
// resumed when the rules allow again. Play time is kept in the accounts file, so that it adds up over
// the day across runs.
class StandInAntiAddiction {
  public:
    // A tick counts at most this much play time, so that a suspended machine does not use up the day.
    static constexpr double kMaxTickSeconds = 5.0;
    // Play time is written to the accounts file at least this often while it grows.
    static constexpr double kSaveEverySeconds = 60.0;

    StandInAntiAddiction(StandInAccounts& accounts, const StandInClock& clock, AntiAddictionRules rules = {});
    ~StandInAntiAddiction();
    StandInAntiAddiction(const StandInAntiAddiction&) = delete;
    StandInAntiAddiction& operator=(const StandInAntiAddiction&) = delete;

    void Init(const AntiAddictionConfig& config, std::shared_ptr<AntiAddictionCallback> callback);
    bool Initialised() const { return _initialised; }
    AntiAddictionConfig& Config() { return _config; }
    void SetCallback(std::shared_ptr<AntiAddictionCallback> callback) { _callback = std::move(callback); }

    // Starts the checks for an account (ending those of another one) and reports the first verdict.
    void Start(const std::string& accountId);
    // Counts play time since the last tick and reports a change of verdict.
    void Tick();
    // Sends an event through the callback (nothing without one).
    void Report(int code, const std::string& message) const;

    const PlayPermission& Permission() const { return _permission; }
    const std::string& AccountId() const { return _account_id; }
    const AntiAddictionRules& Rules() const { return _rules; }

  private:
    StandInAccount* Account() const;
    static void StartDay(StandInAccount& account, const LocalTime& now);
    void Judge(StandInAccount& account, const LocalTime& now, bool starting);
    void Save();

    StandInAccounts& _accounts;
    const StandInClock& _clock;
    AntiAddictionRules _rules;
    AntiAddictionConfig _config;
    std::shared_ptr<AntiAddictionCallback> _callback;
    bool _initialised = false;
    std::string _account_id;
    PlayPermission _permission;
    double _last_tick = 0;
    double _unsaved = 0;
};

}  // namespace qv::taptap
