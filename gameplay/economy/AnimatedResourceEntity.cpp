#include "gameplay/economy/AnimatedResourceEntity.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/economy/ResourceTargetImage.h"
#include "gameplay/pools/AnimatedResourceEntityPool.h"

namespace qv {

void AnimatedResourceEntity::Initialize(IntVariable* var, int32_t resourceAmount,
                                        ResourceTargetImage* targetImage,
                                        AnimatedResourceEntityPool* entityPool,
                                        const Vec3& startingPosition) {
    _intVariable.Reset(var);
    _resourceAmount = resourceAmount;
    _resourceTargetImage.Reset(targetImage);
    _animatedResourceEntityPool = entityPool;
    _inFlight = true;
    if (targetImage) transform()->SetParent(targetImage->transform(), true);
    // The layout pass keeps an element's anchored position when its parent's rectangle changes; let it
    // see the new parent now, so that it does not shift the image once it is on its way.
    if (auto* rect = GetComponent<RectTransform>()) rect->UpdateLayout();
    transform()->SetPosition(startingPosition);
    transform()->SetLocalScale(Vec3(0.f));
}

void AnimatedResourceEntity::OnMoveSequenceEnded() {
    Credit();
    transform()->SetLocalScale(Vec3(1.f));
    if (_animatedResourceEntityPool) {
        _animatedResourceEntityPool->PutBackToPool(this);
    } else {
        gameObject()->SetActive(false);
    }
    if (ResourceTargetImage* target = _resourceTargetImage.get()) target->PlayFeedback();
}

void AnimatedResourceEntity::OnDestroy() {
    Credit();
}

void AnimatedResourceEntity::Credit() {
    if (!_inFlight) return;
    _inFlight = false;
    if (IntVariable* value = _intVariable.get())
        value->SetRuntimeValue(math::SaturatingAdd(value->RuntimeValue(), _resourceAmount));
}

}  // namespace qv
