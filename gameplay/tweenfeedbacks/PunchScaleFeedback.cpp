/*
 * Punches the scale by _targetScale over the base class's Duration(). Reflecting the base as well
 * lets content set Duration next to _targetScale.
 */
#include "gameplay/tweenfeedbacks/PunchScaleFeedback.h"

#include "engine/core/Reflection.h"
#include "gameplay/helpers/TweenHelper.h"

namespace qv {

void PunchScaleFeedback::Reflect(TypeBuilder<PunchScaleFeedback>& b) {
    b.Base<TweenFeedback>();
    b.Field("_targetScale", &PunchScaleFeedback::_targetScale);
}

void PunchScaleFeedback::OnTweening(Transform* trans) {
    TweenHelper::CompleteAll(trans);
    TweenHelper::PunchScale(trans, _targetScale, Duration());
}

}  // namespace qv
