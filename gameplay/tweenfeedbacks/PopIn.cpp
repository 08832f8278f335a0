#include "gameplay/tweenfeedbacks/PopIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/helpers/TweenHelper.h"
#include "gameplay/tweenfeedbacks/ModelBurst.h"

namespace qv {

void PopIn::Reflect(TypeBuilder<PopIn>& b) {
    b.Field("_burst", &PopIn::_burst);
    b.Field("_duration", &PopIn::_duration);
    b.Method<&PopIn::Pop>("Pop");
}

void PopIn::Pop() {
    if (!gameObject()->ActiveInHierarchy()) return;
    Transform* t = transform();
    const Vec3 rest = t->LocalScale();
    TweenHelper::KillAllTweens(t);
    t->SetLocalScale(rest * 0.05f);
    TweenHelper::ShowSlowly(t, rest, _duration, nullptr);
    if (ModelBurst* burst = _burst.get()) burst->Play();
}

}  // namespace qv
