#pragma once
#include <memory>
#include <string>
#include <vector>

#include "publisher/taptap/standin/AntiAddictionRules.h"
#include "publisher/taptap/standin/ScriptedLogin.h"
#include "publisher/taptap/standin/StandInClock.h"

namespace qv::taptap {

// How a stand-in platform is set up: where its accounts live, the clock its rules read, logins answered
// by script (each login takes the next; once they run out the dialog opens), and the dialog's prefab.
struct StandInOptions {
    static constexpr const char* kDialogPrefab = "prefabs/publisher/taptap/StandInDialog";

    std::string accounts_file;
    std::unique_ptr<StandInClock> clock;  // the system's when null
    std::vector<ScriptedLogin> scripted_logins;
    AntiAddictionRules rules;
    std::string dialog_prefab = kDialogPrefab;
};

}  // namespace qv::taptap
