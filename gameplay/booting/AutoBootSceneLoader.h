#pragma once

namespace qv {

// The game always starts in the boot scene, build index 0.
class AutoBootSceneLoader {
  public:
    // Called once at start-up, before the first frame: if the active scene is not the boot scene,
    // loads the boot scene at once in its place.
    static void LoadLoadingScene();
};

}  // namespace qv
