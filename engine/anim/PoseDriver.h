#pragma once
#include <cstdint>
#include <vector>

#include "engine/anim/Pose.h"
#include "engine/anim/WorkSwing.h"

namespace qv {

class Animator;

// Turns animator parameters into a Pose every frame. Which parameters drive it, and how strongly,
// is configured on the Animator; a parameter that the controller does not declare is simply unused.
class PoseDriver {
  public:
    struct Settings {
        int32_t speedHash = 0;             // float: walk speed; bob and lean grow with it
        int32_t interactionHash = 0;       // int (>= 0 swings), bool, float (> 0) or trigger: working
        int32_t interactionSpeedHash = 0;  // float: multiplies the swing rate
        int32_t deadHash = 0;              // bool: lie down
        int32_t attackHash = 0;            // trigger: one swing, consumed when it starts
        int32_t carryHash = 0;             // bool: carrying a load on the back
        float fullSpeed = 1.f;             // speed at which bob and lean reach their full size
        float bobHeight = 0.08f;
        float stepsPerSecond = 4.f;  // at full speed
        float maxLeanDegrees = 10.f;
        float strideDegrees = 28.f;  // legs' swing at full speed, each way
        float swingDegrees = 70.f;   // also the attack swing, about x
        // Work swings by interaction id; an id without an entry swings swingDegrees about x.
        const std::vector<WorkSwing>* workSwings = nullptr;
        float swingsPerSecond = 1.5f;
        float attackSeconds = 0.4f;
        float deathSeconds = 0.5f;
    };

    void Evaluate(Animator& animator, const Settings& settings, float deltaTime);
    const Pose& Current() const { return _pose; }

  private:
    Pose _pose;
    float _stepPhase = 0;  // two steps (one stride) per unit
    float _idlePhase = 0;
    float _swingPhase = 0;
    float _attackTime = -1;  // negative: no attack swing running
};

}  // namespace qv
