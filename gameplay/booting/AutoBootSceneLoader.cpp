/*
 * Loads build index 0 unless that scene is already active; having no active scene also leads to
 * the load.
 */
#include "gameplay/booting/AutoBootSceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace qv {

void AutoBootSceneLoader::LoadLoadingScene() {
    SceneManager& scenes = Engine::Instance().Scenes();
    const Scene* active = scenes.GetActiveScene();
    if (active && active->BuildIndex() == 0) return;
    scenes.LoadScene(0);
}

}  // namespace qv
