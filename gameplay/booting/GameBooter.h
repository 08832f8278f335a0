#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class IntVariable;
class UIImage;

// In the boot scene: waits for the save to restore the current level, then loads that level in the
// background, shows the progress on a bar and lets the level activate once it is ready.
class GameBooter : public Component {
  public:
    const char* TypeName() const override { return "GameBooter"; }

    IntVariable* CurrentLevel() const { return _currentLevel; }
    void SetCurrentLevel(IntVariable* level) { _currentLevel = level; }
    UIImage* ProgressBarImage() const;
    void SetProgressBarImage(UIImage* image);
    bool SaveFileRestored() const { return _saveFileRestored; }

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<GameBooter>& b);
    void CurrentLevel_ValueChanged(int32_t);
    Routine Boot();
    // The build index to open: 0 means no level chosen yet (level 1); an index outside the level
    // scenes of the build list is logged and level 1 opens instead of a load that can never finish.
    int LevelToLoad();

    IntVariable* _currentLevel = nullptr;
    Ref<UIImage> _progressBarImage;
    bool _saveFileRestored = false;
};

}  // namespace qv
