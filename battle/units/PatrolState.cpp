/*
 * Picks a destination on entry and walks there at plain walk_speed, a third of the chase speed.
 */
#include "battle/units/PatrolState.h"

#include "battle/units/CharacterAI.h"
#include "battle/units/CharacterModel.h"
#include "battle/units/SoliderData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"

namespace qv {

void PatrolState::OnEnter() {
    // Whole numbers from -5 to 4: starting at (10, 0, 10), draws of -5 and 4 give (5, 0, 14).
    const int x = Random::Range(kOffsetMin, kOffsetMax);
    const int z = Random::Range(kOffsetMin, kOffsetMax);
    dest = manager->Position() + Vec3(static_cast<float>(x), 0.f, static_cast<float>(z));
    if (const SoliderData* data = manager->Data()) manager->SetAgentSpeed(data->walk_speed);
}

void PatrolState::OnUpdate() {
    if (NavMeshAgent* agent = manager->agent.get()) agent->SetDestination(dest);
    if (CharacterAI::Horizontal(manager->Position(), dest) < kArrival)
        manager->TransionState(StateType::Idle);
    const CharacterModel* model = manager->model.get();
    // Also reached after the switch to Idle above, so a unit that arrives with a target enters
    // Idle and then Chase in the same frame.
    if (model && model->target) manager->TransionState(StateType::Chase);
}

}  // namespace qv
