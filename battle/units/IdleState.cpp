/*
 * Halts the agent on entry, then counts scaled time, which a time scale of 0 freezes, until Patrol
 * takes over.
 */
#include "battle/units/IdleState.h"

#include "battle/units/CharacterAI.h"
#include "engine/core/Time.h"

namespace qv {

void IdleState::OnEnter() {
    timer = 0.f;
    manager->SetAgentSpeed(0.f);
}

void IdleState::OnUpdate() {
    timer += Time::DeltaTime();
    if (timer > kRestSeconds) manager->TransionState(StateType::Patrol);
}

}  // namespace qv
