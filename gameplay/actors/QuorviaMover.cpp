/*
 * Turns joystick values from the input channel into a stored horizontal velocity, and writes that
 * velocity to the rigid body at each physics step. The two halves run at their own pace and share
 * only _currentInputVector, so the last value keeps applying until another arrives; the joystick's
 * (0, 0) on release is what stops the walk. The channel subscription follows the component's
 * enabled state.
 */
#include "gameplay/actors/QuorviaMover.h"

#include <glm/geometric.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "gameplay/actors/ActorMovementData.h"
#include "gameplay/actors/HumanoidAnimationManager.h"
#include "gameplay/actors/InputChannel.h"

namespace qv {

namespace {
// Below this squared length an input is zero and the facing stays.
constexpr float kZeroSqrLength = 1e-10f;
}  // namespace

void QuorviaMover::Reflect(TypeBuilder<QuorviaMover>& b) {
    b.Field("_rbd", &QuorviaMover::_rbd);
    b.Field("actorMovementData", &QuorviaMover::_actorMovementData);
    b.Field("_humanoidAnimationManager", &QuorviaMover::_humanoidAnimationManager);
    b.Field("inputChannel", &QuorviaMover::_inputChannel);
    b.Method<&QuorviaMover::SpeedUp>("SpeedUp");
}

RigidBody* QuorviaMover::Body() const {
    return _rbd.get();
}

void QuorviaMover::SetBody(RigidBody* body) {
    _rbd.Reset(body);
}

HumanoidAnimationManager* QuorviaMover::AnimationManager() const {
    return _humanoidAnimationManager.get();
}

void QuorviaMover::SetAnimationManager(HumanoidAnimationManager* manager) {
    _humanoidAnimationManager.Reset(manager);
}

void QuorviaMover::SetInputChannel(InputChannel* channel) {
    // Must precede the assignment: Unsubscribe reaches the old channel through _inputChannel, and
    // would otherwise leave that channel still calling this object.
    Unsubscribe();
    _inputChannel = channel;
    if (IsActiveAndEnabled()) Subscribe();
}

bool QuorviaMover::IsInteractable() const {
    // Judges the requested velocity, not the body's. The limit is squared, so it lies at about
    // 0.45 units per second.
    return glm::dot(_currentInputVector, _currentInputVector) < kInteractableSqrSpeed;
}

void QuorviaMover::OnCreate() {
    if (!_rbd) Log::Error("QuorviaMover has no rigid body", this);
    if (!_actorMovementData) Log::Error("QuorviaMover has no movement data", this);
    if (!_inputChannel) Log::Error("QuorviaMover has no input channel", this);
}

void QuorviaMover::OnEnable() {
    Subscribe();
}

void QuorviaMover::OnDisable() {
    Unsubscribe();
}

void QuorviaMover::Subscribe() {
    if (_subscribed || !_inputChannel) return;
    _inputChannel->JoystickUpdate.Subscribe<&QuorviaMover::OnJoystickUpdate>(this);
    _subscribed = true;
}

void QuorviaMover::Unsubscribe() {
    if (!_subscribed) return;
    _inputChannel->JoystickUpdate.Unsubscribe<&QuorviaMover::OnJoystickUpdate>(this);
    _subscribed = false;
}

void QuorviaMover::OnJoystickUpdate(Vec2 newMoveDirection) {
    // Full deflection or more walks at full speed; less walks proportionally slower.
    if (glm::dot(newMoveDirection, newMoveDirection) >= 1.f)
        newMoveDirection = glm::normalize(newMoveDirection);
    const float side = _actorMovementData ? _actorMovementData->SideMoveSpeed() * _speedFactor : 0.f;
    const float forward = _actorMovementData ? _actorMovementData->ForwardMoveSpeed() * _speedFactor : 0.f;
    // With a side speed of 4 and a factor of 1.5, a stick at (0.5, 0) gives (3, 0, 0).
    _currentInputVector = Vec3(newMoveDirection.x * side, 0.f, newMoveDirection.y * forward);
    // The animation gets the stick's deflection, at most 1, so speed upgrades do not change it.
    if (HumanoidAnimationManager* animation = _humanoidAnimationManager.get())
        animation->PlayMove(newMoveDirection);
    if (glm::dot(_currentInputVector, _currentInputVector) >= kZeroSqrLength)
        transform()->SetRotation(math::LookRotation(_currentInputVector, math::kUp));
}

void QuorviaMover::SpeedUp(int32_t percent) {
    if (percent <= 0) {
        Log::Error("QuorviaMover::SpeedUp needs a positive percent, got " + std::to_string(percent) + ".",
                   this);
        return;
    }
    // Upgrades add up rather than compound: 20 and then 30 percent give 1.5, not 1.56. The new
    // factor takes effect with the next joystick update.
    _speedFactor += static_cast<float>(percent) / 100.f;
}

void QuorviaMover::OnPhysicsStep() {
    RigidBody* body = _rbd.get();
    if (!body) return;
    const Vec3 velocity = body->Velocity();
    body->SetVelocity(Vec3(_currentInputVector.x, velocity.y, _currentInputVector.z));
}

}  // namespace qv
