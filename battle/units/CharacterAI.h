#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "battle/units/IState.h"
#include "battle/units/StateType.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class CharacterModel;
class NavMeshAgent;
class SoliderData;

// Drives a battle unit through Idle, Patrol, Chase, Attack and Dead by steering its navigation agent and
// setting "speed", "attack" and "dead" on its model's animator. Nothing runs per frame while work is false;
// transitions (a death through the model's onDie) happen regardless.
class CharacterAI : public Component {
  public:
    const char* TypeName() const override { return "CharacterAI"; }

    static constexpr float kScanRadius = 30.f;
    static constexpr int32_t kSpeedHash = Animator::StringToHash("speed");
    static constexpr int32_t kAttackHash = Animator::StringToHash("attack");
    static constexpr int32_t kDeadHash = Animator::StringToHash("dead");

    IState* currentState = nullptr;
    std::map<StateType, std::unique_ptr<IState>> states;
    Ref<CharacterModel> model;
    Ref<NavMeshAgent> agent;
    bool work = false;

    // Leaves the current state (if any) and enters the one of this type, also when it is the same.
    void TransionState(StateType type);
    // Looks for a living unit of another team within kScanRadius while the unit has no target or is aimed
    // at the house; the first one the physics query returns becomes the target.
    bool FoundTarget();
    void Move();
    void Die();
    void DestoySelf();

    // What the states read: the unit's statistics (null without model data) and animator.
    const SoliderData* Data() const;
    Animator* UnitAnimator() const;
    Vec3 Position() const;
    void SetAgentSpeed(float speed) const;
    // Distance in the ground plane, ignoring height.
    static float Horizontal(const Vec3& a, const Vec3& b);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<CharacterAI>& b);
    void CreateStates();
    CharacterModel* HouseModel() const;
};

}  // namespace qv
