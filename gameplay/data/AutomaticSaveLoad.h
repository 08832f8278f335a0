#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class SaveManager;

// Placed in the boot scene: restores the save on its first frame, then keeps its object alive across
// scene loads so that every pause and the final quit write the file.
class AutomaticSaveLoad : public Component {
  public:
    const char* TypeName() const override { return "AutomaticSaveLoad"; }

    SaveManager* GetSaveManager() const { return _saveManager; }
    void SetSaveManager(SaveManager* manager) { _saveManager = manager; }
    bool SaveAutomatically() const { return _saveAutomatically; }
    void SetSaveAutomatically(bool save) { _saveAutomatically = save; }

    void OnStart() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<AutomaticSaveLoad>& b);
    void Save();

    SaveManager* _saveManager = nullptr;
    bool _saveAutomatically = true;
};

}  // namespace qv
