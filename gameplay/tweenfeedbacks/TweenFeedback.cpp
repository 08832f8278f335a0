/*
 * Ends the transform's running tweens before the derived effect starts, so OnTweening begins from
 * settled values, not half-finished ones.
 */
#include "gameplay/tweenfeedbacks/TweenFeedback.h"

#include "engine/core/Reflection.h"
#include "gameplay/helpers/TweenHelper.h"

namespace qv {

void TweenFeedback::Reflect(TypeBuilder<TweenFeedback>& b) {
    b.Field("Duration", &TweenFeedback::_duration);
}

void TweenFeedback::Play(Transform* trans) {
    TweenHelper::CompleteAll(trans);
    OnTweening(trans);
}

}  // namespace qv
