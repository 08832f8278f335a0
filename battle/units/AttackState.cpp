/*
 * Lands the blow in OnEnter itself; OnUpdate only counts the recovery before Chase decides whether
 * to strike again.
 */
#include "battle/units/AttackState.h"

#include "battle/units/CharacterAI.h"
#include "battle/units/CharacterModel.h"
#include "battle/units/SoliderData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace qv {

void AttackState::OnEnter() {
    timer = 0.f;
    manager->SetAgentSpeed(0.f);
    if (Animator* animator = manager->UnitAnimator()) animator->SetTrigger(CharacterAI::kAttackHash);
    CharacterModel* model = manager->model.get();
    CharacterModel* target = model ? model->target.get() : nullptr;
    // Without a target the blow is skipped but the timer still runs, so the unit goes back to
    // Chase, which sends it to Idle.
    if (!target) return;
    const SoliderData* data = manager->Data();
    // Passing model as the source makes the struck unit aim back at this one, even when missing
    // data makes the damage 0.
    target->GetHit(data ? data->attack : 0, model);
    manager->transform()->LookAt(target->transform()->LocalPosition());
}

void AttackState::OnUpdate() {
    timer += Time::DeltaTime();
    if (timer > kRecoverSeconds) manager->TransionState(StateType::Chase);
}

}  // namespace qv
