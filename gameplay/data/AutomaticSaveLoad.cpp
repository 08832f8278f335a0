/*
 * Restores the saved state at start and writes it on pause and on quit. Both writes go through
 * Save, which does nothing if automatic saving is off or there is no manager; the restore does not
 * depend on that setting.
 */
#include "gameplay/data/AutomaticSaveLoad.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "gameplay/data/SaveManager.h"

namespace qv {

void AutomaticSaveLoad::Reflect(TypeBuilder<AutomaticSaveLoad>& b) {
    b.Field("_saveManager", &AutomaticSaveLoad::_saveManager);
    b.Field("_saveAutomatically", &AutomaticSaveLoad::_saveAutomatically);
}

void AutomaticSaveLoad::OnStart() {
    if (_saveManager) {
        _saveManager->RestoreAll();
    } else {
        Log::Error("AutomaticSaveLoad has no save manager", this);
    }
    gameObject()->MarkDontDestroyOnLoad();
}

void AutomaticSaveLoad::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void AutomaticSaveLoad::OnApplicationQuit() {
    Save();
}

void AutomaticSaveLoad::Save() {
    if (_saveAutomatically && _saveManager) _saveManager->SaveAll();
}

}  // namespace qv
