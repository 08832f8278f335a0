/*
 * Restores the save at start and decides when to write it again. Each update compares the save
 * manager's change counters with the last ones seen, tells the schedule about a difference, and
 * starts a background write when the schedule says it is due. Pause and quit go through Save,
 * which writes without asking the schedule.
 */
#include "gameplay/data/AutomaticSaveLoad.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "gameplay/data/SaveManager.h"

namespace qv {

void AutomaticSaveLoad::Reflect(TypeBuilder<AutomaticSaveLoad>& b) {
    b.Field("_saveManager", &AutomaticSaveLoad::_saveManager);
    b.Field("_saveAutomatically", &AutomaticSaveLoad::_saveAutomatically);
    b.Field("_quietSeconds", &AutomaticSaveLoad::_quietSeconds);
    b.Field("_longestDelaySeconds", &AutomaticSaveLoad::_longestDelaySeconds);
    b.Field("_shortestGapSeconds", &AutomaticSaveLoad::_shortestGapSeconds);
}

void AutomaticSaveLoad::OnStart() {
    // The settings are copied here, so changing the fields later does not alter a running
    // schedule.
    _schedule = AutosaveSchedule({.quietSeconds = _quietSeconds,
                                  .longestDelaySeconds = _longestDelaySeconds,
                                  .shortestGapSeconds = _shortestGapSeconds});
    if (_saveManager) {
        _saveManager->RestoreAll();
    } else {
        Log::Error("AutomaticSaveLoad has no save manager", this);
    }
    gameObject()->MarkDontDestroyOnLoad();
}

void AutomaticSaveLoad::OnUpdate() {
    if (!_saveAutomatically || !_saveManager || !_saveManager->Restored()) return;
    _saveManager->ReportBackgroundSaves();
    const double now = Time::UnscaledNow();
    if (_saveManager->Changes() != _seenChanges) {
        const bool atOnce = _saveManager->AtOnceChanges() != _seenAtOnceChanges;
        _seenChanges = _saveManager->Changes();
        _seenAtOnceChanges = _saveManager->AtOnceChanges();
        _schedule.Changed(now, atOnce);
    }
    // The schedule is cleared only if the manager accepts the write; otherwise the change stays
    // pending and is tried again next update.
    if (_schedule.Due(now) && _saveManager->SaveAllInBackground()) _schedule.Written(now);
}

void AutomaticSaveLoad::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void AutomaticSaveLoad::OnApplicationQuit() {
    Save();
}

void AutomaticSaveLoad::Save() {
    if (!_saveAutomatically || !_saveManager) return;
    // The counters are taken first, so the next update does not report as new the changes this
    // write covers.
    _seenChanges = _saveManager->Changes();
    _seenAtOnceChanges = _saveManager->AtOnceChanges();
    if (_saveManager->SaveAll()) _schedule.Written(Time::UnscaledNow());
}

}  // namespace qv
