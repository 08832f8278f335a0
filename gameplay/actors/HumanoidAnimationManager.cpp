/*
 * Turns walk and work requests into animator parameters, addressed by hashes of their names. The
 * hashes are computed in OnCreate and again on renaming, and the play and stop methods use them.
 * Without an animator those methods do nothing.
 */
#include "gameplay/actors/HumanoidAnimationManager.h"

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

namespace qv {

void HumanoidAnimationManager::Reflect(TypeBuilder<HumanoidAnimationManager>& b) {
    b.Field("_animator", &HumanoidAnimationManager::_animator);
    b.Field("_moveName", &HumanoidAnimationManager::_moveName);
    b.Field("_interactionName", &HumanoidAnimationManager::_interactionName);
    b.Field("_interactionSpeedName", &HumanoidAnimationManager::_interactionSpeedName);
}

Animator* HumanoidAnimationManager::GetAnimator() const {
    return _animator.get();
}

void HumanoidAnimationManager::SetAnimator(Animator* animator) {
    _animator.Reset(animator);
}

void HumanoidAnimationManager::OnCreate() {
    // Names filled in through Reflect do not update the hashes, which stay 0 until this call.
    ComputeIds();
    if (!_animator) Log::Error("HumanoidAnimationManager has no animator", this);
}

void HumanoidAnimationManager::SetParameterNames(std::string move, std::string interaction,
                                                 std::string interactionSpeed) {
    _moveName = std::move(move);
    _interactionName = std::move(interaction);
    _interactionSpeedName = std::move(interactionSpeed);
    ComputeIds();
}

void HumanoidAnimationManager::ComputeIds() {
    _moveId = Animator::StringToHash(_moveName);
    _interactionId = Animator::StringToHash(_interactionName);
    _interactionSpeedId = Animator::StringToHash(_interactionSpeedName);
}

void HumanoidAnimationManager::PlayMove(Vec2 moveVector) {
    // Direction is dropped: (0.6, 0.8) plays as 1.
    PlayMove(glm::length(moveVector));
}

void HumanoidAnimationManager::PlayMove(float moveMagnitude) {
    if (Animator* animator = _animator.get()) animator->SetFloat(_moveId, moveMagnitude);
}

void HumanoidAnimationManager::PlayInteraction(int type, float speed) {
    Animator* animator = _animator.get();
    if (!animator) return;
    // Set before the type, so the work animation is not selected while the previous speed still
    // applies.
    animator->SetFloat(_interactionSpeedId, speed);
    animator->SetInteger(_interactionId, type);
}

void HumanoidAnimationManager::StopInteraction() {
    // Since -1 means no work, PlayInteraction needs another value to select an animation.
    if (Animator* animator = _animator.get()) animator->SetInteger(_interactionId, -1);
}

}  // namespace qv
