#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/data/AutosaveSchedule.h"

namespace qv {

class SaveManager;

// Placed in the boot scene: restores the save on its first frame, then keeps its object alive across
// scene loads. Every pause and the final quit write the file; in between, changes are written as they
// happen (AutosaveSchedule), on a thread of the save manager's so that the frame does not wait for the
// disk. The schedule runs on unscaled time, so a paused game (time scale 0) still saves.
class AutomaticSaveLoad : public Component {
  public:
    const char* TypeName() const override { return "AutomaticSaveLoad"; }

    SaveManager* GetSaveManager() const { return _saveManager; }
    void SetSaveManager(SaveManager* manager) { _saveManager = manager; }
    bool SaveAutomatically() const { return _saveAutomatically; }
    void SetSaveAutomatically(bool save) { _saveAutomatically = save; }

    void OnStart() override;
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<AutomaticSaveLoad>& b);
    void Save();

    SaveManager* _saveManager = nullptr;
    bool _saveAutomatically = true;
    // Configuration of the schedule: an ordinary change is written once the values have been still for
    // _quietSeconds, and at most _longestDelaySeconds after the first change not yet written; two writes
    // are at least _shortestGapSeconds apart.
    float _quietSeconds = 0.5f;
    float _longestDelaySeconds = 30.f;
    float _shortestGapSeconds = 0.25f;

    AutosaveSchedule _schedule;
    uint64_t _seenChanges = 0;
    uint64_t _seenAtOnceChanges = 0;
};

}  // namespace qv
