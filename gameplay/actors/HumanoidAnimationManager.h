#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class Animator;

// The walk and work animation parameters of a humanoid (the player, workers), over its animator.
class HumanoidAnimationManager : public Component {
  public:
    const char* TypeName() const override { return "HumanoidAnimationManager"; }

    Animator* GetAnimator() const;
    void SetAnimator(Animator* animator);
    const std::string& MoveName() const { return _moveName; }
    const std::string& InteractionName() const { return _interactionName; }
    const std::string& InteractionSpeedName() const { return _interactionSpeedName; }
    // Renames the parameters; the hashes follow at once.
    void SetParameterNames(std::string move, std::string interaction, std::string interactionSpeed);

    // Sets the walk parameter to the vector's length.
    void PlayMove(Vec2 moveVector);
    void PlayMove(float moveMagnitude);
    // Sets the work speed first, then selects the work animation.
    void PlayInteraction(int type, float speed);
    // Selects no work animation (-1); the work speed stays.
    void StopInteraction();

    void OnCreate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<HumanoidAnimationManager>& b);
    void ComputeIds();

    Ref<Animator> _animator;
    std::string _moveName = "Speed";
    std::string _interactionName = "Work";
    std::string _interactionSpeedName = "WorkSpeed";
    int32_t _moveId = 0;
    int32_t _interactionId = 0;
    int32_t _interactionSpeedId = 0;
};

}  // namespace qv
