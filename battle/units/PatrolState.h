#pragma once
#include "battle/units/IState.h"
#include "engine/core/MathUtil.h"

namespace qv {

class CharacterAI;

// Walks to a random point near where it started and idles there, unless a target turns up.
class PatrolState final : public IState {
  public:
    // Offsets on x and z are drawn from [kOffsetMin, kOffsetMax).
    static constexpr int kOffsetMin = -5;
    static constexpr int kOffsetMax = 5;
    static constexpr float kArrival = 0.5f;

    explicit PatrolState(CharacterAI* owner) : manager(owner) {}
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override {}

    CharacterAI* manager;
    Vec3 dest{0.f};
};

}  // namespace qv
