#include "battle/units/DeadState.h"

#include "battle/units/CharacterAI.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

namespace qv {

// The path is dropped as well: the frame's fall-back on the house raises a dead enemy's speed again,
// and a body must not slide on along its last path.
void DeadState::OnEnter() {
    manager->SetAgentSpeed(0.f);
    if (NavMeshAgent* agent = manager->agent.get(); agent && agent->IsOnNavMesh()) agent->ResetPath();
    if (Animator* animator = manager->UnitAnimator()) animator->SetBool(CharacterAI::kDeadHash, true);
    timer = 0.f;
}

void DeadState::OnUpdate() {
    timer += Time::DeltaTime();
    if (timer > kRemoveSeconds) manager->DestoySelf();
}

void DeadState::OnExit() {
    if (Animator* animator = manager->UnitAnimator()) animator->SetBool(CharacterAI::kDeadHash, false);
}

}  // namespace qv
