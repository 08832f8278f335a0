/*
 * Waits for the level variable to report a change, then loads the scene it names while a progress
 * bar fills. OnEnable subscribes, the change handler sets _saveFileRestored, and the routine
 * started by OnStart checks that flag once a frame before going on.
 */
#include "gameplay/booting/GameBooter.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UIImage.h"
#include "gameplay/data/IntVariable.h"

namespace qv {

void GameBooter::Reflect(TypeBuilder<GameBooter>& b) {
    b.Field("_currentLevel", &GameBooter::_currentLevel);
    b.Field("_progressBarImage", &GameBooter::_progressBarImage);
}

void GameBooter::OnEnable() {
    if (_currentLevel) _currentLevel->ValueChanged.Subscribe<&GameBooter::CurrentLevel_ValueChanged>(this);
}

void GameBooter::OnDisable() {
    if (_currentLevel) _currentLevel->ValueChanged.Unsubscribe<&GameBooter::CurrentLevel_ValueChanged>(this);
}

void GameBooter::OnStart() {
    // Boot uses the variable without checking it, so it must not start when there is none.
    if (!_currentLevel) {
        Log::Error("GameBooter has no current level value", this);
        return;
    }
    StartRoutine(Boot());
}

// The value is ignored: any change event counts as the restore, and the flag is not cleared again.
void GameBooter::CurrentLevel_ValueChanged(int32_t) {
    _saveFileRestored = true;
}

Routine GameBooter::Boot() {
    while (!_saveFileRestored) co_await NextFrame{};
    const int level = LevelToLoad();
    // Stores the corrected level, so a saved 0 becomes 1 before the scene opens.
    if (_currentLevel->RuntimeValue() != level) _currentLevel->SetRuntimeValue(level);

    std::shared_ptr<AsyncOperation> load = Engine::Instance().Scenes().LoadSceneAsync(level);
    // Holds the new scene back until the loop below sees progress of at least 0.9.
    load->SetAllowSceneActivation(false);
    while (!load->IsDone()) {
        if (load->Progress() >= 0.9f) load->SetAllowSceneActivation(true);
        if (UIImage* bar = _progressBarImage.get()) bar->SetFillAmount(load->Progress());
        co_await NextFrame{};
    }
    co_await NextFrame{};
}

int GameBooter::LevelToLoad() {
    const int level = _currentLevel->RuntimeValue();
    if (level == 0) return 1;
    // With 4 scenes in the build list, 1 to 3 are accepted, while 4 or -1 is logged and replaced
    // by 1.
    const int scenes = Engine::Instance().Scenes().SceneCountInBuildSettings();
    if (level > 0 && level < scenes) return level;
    Log::Error("The saved current level " + std::to_string(level) +
                   " is not a level scene (the build list has " + std::to_string(scenes) +
                   " scenes); opening level 1",
               this);
    return 1;
}

UIImage* GameBooter::ProgressBarImage() const {
    return _progressBarImage.get();
}

void GameBooter::SetProgressBarImage(UIImage* image) {
    _progressBarImage = image;
}

}  // namespace qv
