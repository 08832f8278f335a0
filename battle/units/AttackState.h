#pragma once
#include "battle/units/IState.h"

namespace qv {

class CharacterAI;

// One blow on entry, then back to the chase after half a second.
class AttackState final : public IState {
  public:
    static constexpr float kRecoverSeconds = 0.5f;

    explicit AttackState(CharacterAI* owner) : manager(owner) {}
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override {}

    CharacterAI* manager;
    float timer = 0.f;  // seconds of scaled time since entry
};

}  // namespace qv
