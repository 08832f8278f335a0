/*
 * Runs a unit's state machine and its targeting. Each frame the current state acts first, then the
 * animator gets the agent's speed, then FoundTarget scans for an enemy, and last a team 1 unit
 * left without a target is aimed at the house. Damage comes in from outside this loop: the model's
 * onDie calls Die, which switches to the Dead state at once. The states hold a plain pointer back
 * to this component, which owns them and outlives them.
 */
#include "battle/units/CharacterAI.h"

#include <cmath>

#include "battle/units/AttackState.h"
#include "battle/units/CharacterModel.h"
#include "battle/units/ChaseState.h"
#include "battle/units/DeadState.h"
#include "battle/units/IdleState.h"
#include "battle/units/PatrolState.h"
#include "battle/units/SoliderData.h"
#include "battle/waves/PlayerHouse.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace qv {

void CharacterAI::Reflect(TypeBuilder<CharacterAI>& b) {
    b.Field("work", &CharacterAI::work);
    b.Method<&CharacterAI::Move>("Move");
    b.Method<&CharacterAI::Die>("Die");
    b.Method<&CharacterAI::DestoySelf>("DestoySelf");
}

void CharacterAI::OnCreate() {
    CharacterModel* m = GetComponent<CharacterModel>();
    model.Reset(m);
    agent.Reset(GetComponent<NavMeshAgent>());
    if (!m) {
        Log::Error("CharacterAI has no CharacterModel on its object: the unit stays idle", this);
        return;
    }
    // Logged without returning, so a unit lacking its data still listens to onDie and can die.
    if (!m->model) Log::Error("CharacterAI's model has no SoliderData: the unit stays idle", this);
    if (!agent) Log::Error("CharacterAI has no NavMeshAgent on its object: the unit cannot move", this);
    m->onDie.Subscribe<&CharacterAI::Die>(this);
}

// A unit may be hit (and die) before its first frame; its states then exist already and it stays dead.
void CharacterAI::OnStart() {
    if (states.empty()) CreateStates();
    if (!currentState) TransionState(StateType::Idle);
}

void CharacterAI::CreateStates() {
    // The map owns the states and currentState points into it, so an entry must not be removed or
    // replaced while it is current.
    states.emplace(StateType::Idle, std::make_unique<IdleState>(this));
    states.emplace(StateType::Patrol, std::make_unique<PatrolState>(this));
    states.emplace(StateType::Chase, std::make_unique<ChaseState>(this));
    states.emplace(StateType::Attack, std::make_unique<AttackState>(this));
    states.emplace(StateType::Dead, std::make_unique<DeadState>(this));
}

void CharacterAI::TransionState(StateType type) {
    // A death can arrive before OnStart, so the states are made on demand.
    if (states.empty()) CreateStates();
    // Entering the same state again runs both OnExit and OnEnter. A hit on a dead unit thus
    // restarts DeadState's timer, and its removal is counted from the last hit.
    if (currentState) currentState->OnExit();
    currentState = states.at(type).get();
    currentState->OnEnter();
}

void CharacterAI::OnUpdate() {
    if (!currentState || !work) return;
    CharacterModel* m = model.get();
    if (!m || !m->model) return;
    currentState->OnUpdate();
    NavMeshAgent* a = agent.get();
    // The length of the velocity, so (3, 0, 4) is sent as 5; without an agent it is 0.
    if (Animator* animator = UnitAnimator())
        animator->SetFloat(kSpeedHash, a ? glm::length(a->Velocity()) : 0.f);
    // Runs after the state, so a target found here is first seen by the state's next update.
    FoundTarget();
    // A scan that meets only allies also clears a target that was the house, and this aims the
    // unit back at it in the same frame. The speed is tripled, so a walk_speed of 2 becomes 6,
    // until a state or Move sets another. This step does not look at the state, so it runs for
    // dead units too.
    if (m->team == 1 && !m->target) {
        SetAgentSpeed(m->model->walk_speed * 3.f);
        m->target.Reset(HouseModel());
    }
}

bool CharacterAI::FoundTarget() {
    CharacterModel* m = model.get();
    if (!m) return false;
    const CharacterModel* house = HouseModel();
    // Aimed at a unit other than the house: every collider would be skipped.
    if (m->target && m->target.get() != house) return false;
    // The first living unit of another team in the query's order; the scan stops there.
    bool visited = false;
    CharacterModel* chosen = nullptr;
    Physics::FindInSphere(Position(), kScanRadius, [&](Collider* c) {
        visited = true;
        CharacterModel* found = c->gameObject()->GetComponent<CharacterModel>();
        // The team test also rules out the unit's own collider.
        if (!found || found->team == m->team || found->healthy <= 0.f) return false;
        chosen = found;
        return true;
    });
    // Each collider passed over left the target empty; with none at all it stays as it was.
    if (chosen || visited) m->target.Reset(chosen);
    return chosen != nullptr;
}

void CharacterAI::Move() {
    CharacterModel* m = model.get();
    if (!m || !m->model) return;
    if (CharacterModel* t = m->target.get()) {
        SetAgentSpeed(m->model->walk_speed);
        // The target may be moving, so its position is read anew on each call.
        if (NavMeshAgent* a = agent.get()) a->SetDestination(t->transform()->Position());
    } else if (m->team == 1) {
        SetAgentSpeed(m->model->walk_speed);
    }
}

void CharacterAI::Die() {
    TransionState(StateType::Dead);
}

void CharacterAI::DestoySelf() {
    Object::Destroy(gameObject());
}

const SoliderData* CharacterAI::Data() const {
    const CharacterModel* m = model.get();
    return m ? m->model : nullptr;
}

Animator* CharacterAI::UnitAnimator() const {
    const CharacterModel* m = model.get();
    return m ? m->animator.get() : nullptr;
}

Vec3 CharacterAI::Position() const {
    return transform()->Position();
}

void CharacterAI::SetAgentSpeed(float speed) const {
    if (NavMeshAgent* a = agent.get()) a->SetSpeed(speed);
}

float CharacterAI::Horizontal(const Vec3& a, const Vec3& b) {
    // Points (0, 5, 0) and (3, 9, 4) are 5 apart: the height difference of 4 is left out.
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Null when there is no house; FoundTarget then treats any target as a unit and does not scan.
CharacterModel* CharacterAI::HouseModel() const {
    const PlayerHouse* house = PlayerHouse::Get();
    return house ? house->model.get() : nullptr;
}

}  // namespace qv
