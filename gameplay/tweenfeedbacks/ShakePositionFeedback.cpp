/*
 * Passes the transform to TweenHelper::ShakePosition with this asset's strength and the duration
 * kept by TweenFeedback.
 */
#include "gameplay/tweenfeedbacks/ShakePositionFeedback.h"

#include "engine/core/Reflection.h"
#include "gameplay/helpers/TweenHelper.h"

namespace qv {

void ShakePositionFeedback::Reflect(TypeBuilder<ShakePositionFeedback>& b) {
    // Adds the fields the base reflects.
    b.Base<TweenFeedback>();
    b.Field("_strength", &ShakePositionFeedback::_strength);
}

void ShakePositionFeedback::OnTweening(Transform* trans) {
    TweenHelper::ShakePosition(trans, _strength, Duration());
}

}  // namespace qv
