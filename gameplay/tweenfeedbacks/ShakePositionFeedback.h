#pragma once
#include "engine/core/MathUtil.h"
#include "gameplay/tweenfeedbacks/TweenFeedback.h"

namespace qv {

// A sideways shake of its transform within _strength per axis (world units), ending where it began: a
// tree or a rock taking a hit. Asset menu: "QuorviaEngine/TweenFeedbacks/ShakePositionFeedback".
class ShakePositionFeedback : public TweenFeedback {
  public:
    Vec3 Strength() const { return _strength; }
    void SetStrength(const Vec3& strength) { _strength = strength; }

  protected:
    void OnTweening(Transform* trans) override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<ShakePositionFeedback>& b);

    Vec3 _strength{0.15f, 0.f, 0.15f};
};

}  // namespace qv
