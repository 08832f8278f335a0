#pragma once

namespace qv {

class Scene;

// Moments of the frame at which engine modules (physics, tweens, input, rendering) do their work.
enum class FramePhase { Input, FixedSimulate, Tweens, Render };

// A module-wide service owned by the running engine, created on first use and destroyed with it.
class EngineService {
  public:
    virtual ~EngineService() = default;
    virtual void OnPhase(FramePhase) {}
    virtual void OnSceneUnloaded(Scene&) {}
};

}  // namespace qv
