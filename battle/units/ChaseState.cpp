/*
 * Sends the agent to the target's current position on each update, then picks the next state from
 * the distance on the ground.
 */
#include "battle/units/ChaseState.h"

#include "battle/units/CharacterAI.h"
#include "battle/units/CharacterModel.h"
#include "battle/units/SoliderData.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"

namespace qv {

void ChaseState::OnEnter() {
    if (const SoliderData* data = manager->Data()) manager->SetAgentSpeed(data->walk_speed * 3.f);
}

// A target whose object is gone counts as lost, like a dead one.
void ChaseState::OnUpdate() {
    CharacterModel* model = manager->model.get();
    const SoliderData* data = manager->Data();
    if (!model || !data) return;
    CharacterModel* target = model->target.get();
    // The zero vector is only a filler: at is used solely where a target exists.
    const Vec3 at = target ? target->transform()->Position() : Vec3(0.f);
    if (target)
        if (NavMeshAgent* agent = manager->agent.get()) agent->SetDestination(at);
    const float distance = target ? CharacterAI::Horizontal(manager->Position(), at) : 0.f;
    // Tested before the attack range, so a dead target within reach is dropped, not struck. With
    // an attack_radius of 1, a living target at 0.8 is attacked, at 1 still chased and at 51 given
    // up.
    if (!target || distance > kGiveUpDistance || target->healthy <= 0.f) {
        model->target.Reset();
        manager->TransionState(StateType::Idle);
    } else if (distance < data->attack_radius) {
        manager->TransionState(StateType::Attack);
    }
}

}  // namespace qv
