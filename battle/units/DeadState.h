#pragma once
#include "battle/units/IState.h"

namespace qv {

class CharacterAI;

// Lies down; the unit is removed a while after its last death.
class DeadState final : public IState {
  public:
    static constexpr float kRemoveSeconds = 10.f;

    explicit DeadState(CharacterAI* owner) : manager(owner) {}
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;

    CharacterAI* manager;
    float timer = 0.f;  // seconds of scaled time since entry
};

}  // namespace qv
