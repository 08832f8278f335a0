/*
 * Adds only the punch's size to TweenFeedback, 0.2 unless set. Callers start the effect through
 * the base's Play, which calls the protected OnTweening; the length is the base's Duration().
 */
#pragma once
#include "engine/core/MathUtil.h"
#include "gameplay/tweenfeedbacks/TweenFeedback.h"

namespace qv {

// A scale punch by _targetScale. Asset menu: "QuorviaEngine/TweenFeedbacks/PunchScaleFeedback".
class PunchScaleFeedback : public TweenFeedback {
  public:
    Vec3 TargetScale() const { return _targetScale; }
    void SetTargetScale(const Vec3& targetScale) { _targetScale = targetScale; }

  protected:
    void OnTweening(Transform* trans) override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<PunchScaleFeedback>& b);

    Vec3 _targetScale{0.2f};
};

}  // namespace qv
