#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/actors/IInteractor.h"

namespace qv {

class ActorMovementData;
class HumanoidAnimationManager;
class InputChannel;
class RigidBody;

// Walks the player on the ground plane under joystick control: each joystick value becomes a horizontal
// velocity applied at every physics step (gravity keeps the vertical one), the character faces where it
// walks, and it may trade only while nearly standing still. Triggers recognise the player by this
// component.
class QuorviaMover : public Component, public IInteractor {
  public:
    const char* TypeName() const override { return "QuorviaMover"; }

    // Below 0.2 squared speed: nearly standing still.
    static constexpr float kInteractableSqrSpeed = 0.2f;

    RigidBody* Body() const;
    void SetBody(RigidBody* body);
    ActorMovementData* MovementData() const { return _actorMovementData; }
    void SetMovementData(ActorMovementData* data) { _actorMovementData = data; }
    HumanoidAnimationManager* AnimationManager() const;
    void SetAnimationManager(HumanoidAnimationManager* manager);
    InputChannel* GetInputChannel() const { return _inputChannel; }
    // Moves the subscription along when enabled.
    void SetInputChannel(InputChannel* channel);

    // The horizontal velocity the next physics steps apply: (x speed, 0, z speed).
    Vec3 CurrentInputVector() const { return _currentInputVector; }
    bool IsInteractable() const override;

    void OnJoystickUpdate(Vec2 newMoveDirection);

    // A walking-speed upgrade: percent more than the movement data's speeds, added to what earlier
    // upgrades gave (bound to a price tag; the movement data asset itself is shared and stays as loaded).
    void SpeedUp(int32_t percent);
    float SpeedFactor() const { return _speedFactor; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<QuorviaMover>& b);
    void Subscribe();
    void Unsubscribe();

    Ref<RigidBody> _rbd;
    ActorMovementData* _actorMovementData = nullptr;
    Ref<HumanoidAnimationManager> _humanoidAnimationManager;
    InputChannel* _inputChannel = nullptr;
    Vec3 _currentInputVector{0.f};
    float _speedFactor = 1.f;
    bool _subscribed = false;
};

}  // namespace qv
