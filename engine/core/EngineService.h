#pragma once
#include "engine/core/FramePhase.h"

namespace qv {

class Scene;

// A module-wide service owned by the running engine, created on first use and destroyed with it.
// A service that works in the frame declares where, and OnPhase is called there:
//     static constexpr ServicePhase kPhases[] = {{FramePhase::Tweens, 0}};
// The declared order, not the creation order, decides which of a phase's services runs first.
class EngineService {
  public:
    virtual ~EngineService() = default;
    virtual void OnPhase(FramePhase) {}
    // A scene was loaded: its objects exist and were enabled (OnCreate, OnEnable), none has started.
    virtual void OnSceneLoaded(Scene&) {}
    virtual void OnSceneUnloaded(Scene&) {}
};

}  // namespace qv
