/*
 * Shakes the scale by _targetScale over Duration(). OnTweening completes no earlier tweens itself
 * and relies on Play having done so just before.
 */
#include "gameplay/tweenfeedbacks/ShakeScaleFeedback.h"

#include "engine/core/Reflection.h"
#include "gameplay/helpers/TweenHelper.h"

namespace qv {

void ShakeScaleFeedback::Reflect(TypeBuilder<ShakeScaleFeedback>& b) {
    b.Base<TweenFeedback>();
    b.Field("_targetScale", &ShakeScaleFeedback::_targetScale);
}

void ShakeScaleFeedback::OnTweening(Transform* trans) {
    TweenHelper::ShakeScale(trans, _targetScale, Duration());
}

}  // namespace qv
