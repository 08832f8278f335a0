#pragma once
#include "battle/units/IState.h"

namespace qv {

class CharacterAI;

// Stands still for a second, then patrols.
class IdleState final : public IState {
  public:
    static constexpr float kRestSeconds = 1.f;

    explicit IdleState(CharacterAI* owner) : manager(owner) {}
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override {}

    CharacterAI* manager;
    float timer = 0.f;  // seconds of scaled time since entry
};

}  // namespace qv
