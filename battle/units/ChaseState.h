#pragma once
#include "battle/units/IState.h"

namespace qv {

class CharacterAI;

// Runs at the target; drops it beyond kGiveUpDistance or once it is dead, attacks inside attack_radius.
class ChaseState final : public IState {
  public:
    static constexpr float kGiveUpDistance = 50.f;

    explicit ChaseState(CharacterAI* owner) : manager(owner) {}
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override {}

    CharacterAI* manager;
};

}  // namespace qv
