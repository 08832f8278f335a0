/*
 * Pays out a gain through a pooled flying image or, failing that, directly. Play hands the image
 * the resource, the amount and the target icon, then starts a tween whose end calls
 * OnMoveSequenceEnded, where the image credits the amount and goes back to its pool. Without an
 * icon or an image, CreditAtOnce adds the amount instead, so a gain takes one route or the other.
 */
#include "gameplay/economy/FloatingImageResourceAnimator.h"

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/economy/AnimatedResourceEntity.h"
#include "gameplay/economy/EditorRange.h"
#include "gameplay/economy/ResourceTargetImage.h"
#include "gameplay/helpers/TweenHelper.h"
#include "gameplay/pools/AnimatedResourceEntityPool.h"

namespace qv {

namespace {
// How far, in screen units, an image pops out before it heads for the icon.
constexpr float kScatterRadius = 100.f;
}  // namespace

void FloatingImageResourceAnimator::Reflect(TypeBuilder<FloatingImageResourceAnimator>& b) {
    b.Field("animatedResourceEntityPool", &FloatingImageResourceAnimator::animatedResourceEntityPool);
    b.Field("_resource", &FloatingImageResourceAnimator::_resource);
    b.Field("_visualizationDuration", &FloatingImageResourceAnimator::_visualizationDuration);
}

void FloatingImageResourceAnimator::OnEnable() {
    // A configured 7 is logged and becomes 5; values set later through the setter are not checked
    // here.
    _visualizationDuration = RepairToRange(_visualizationDuration, 0.f, 5.f, "_visualizationDuration", this);
    if (!_resource) Log::Error("FloatingImageResourceAnimator has no _resource to credit.", this);
    if (!animatedResourceEntityPool)
        Log::Error("FloatingImageResourceAnimator has no animatedResourceEntityPool.", this);
}

ResourceTargetImage* FloatingImageResourceAnimator::ResourceTargetImage() const {
    return _resourceTargetImage.get();
}

void FloatingImageResourceAnimator::SetResourceTargetImage(qv::ResourceTargetImage* target) {
    _resourceTargetImage.Reset(target);
}

void FloatingImageResourceAnimator::Play(const Vec3& screenSpacePosition, int32_t resourceAmount) {
    qv::ResourceTargetImage* target = _resourceTargetImage.get();
    if (!target) {
        // The flag is not cleared again, so a long run without an icon logs one error rather than
        // one per gain.
        if (!_missingTargetReported)
            Log::Error("No ResourceTargetImage is on screen; gains are credited without their image.", this);
        _missingTargetReported = true;
        CreditAtOnce(resourceAmount);
        return;
    }
    AnimatedResourceEntity* entity =
        animatedResourceEntityPool ? animatedResourceEntityPool->TakeFromPool() : nullptr;
    if (!entity) {
        CreditAtOnce(resourceAmount);
        return;
    }
    // Must precede the position read below, because it reparents the image and moves it to the
    // start point.
    entity->Initialize(_resource, resourceAmount, target, animatedResourceEntityPool, screenSpacePosition);
    const Vec3 p = entity->transform()->Position();
    // A random offset of (0.5, -0.2) shifts the image by 50 in x and -20 in y; z is kept.
    const Vec2 r = Random::InsideUnitCircle();
    const Vec3 scatter(p.x + kScatterRadius * r.x, p.y + kScatterRadius * r.y, p.z);
    // The image may be destroyed before the tween ends. The Ref then yields null and nothing is
    // credited here, since OnDestroy has already paid.
    TweenHelper::MoveUI(entity->transform(), scatter, _visualizationDuration,
                        [image = Ref<AnimatedResourceEntity>(entity)] {
                            if (AnimatedResourceEntity* e = image.get()) e->OnMoveSequenceEnded();
                        });
}

void FloatingImageResourceAnimator::CreditAtOnce(int32_t resourceAmount) {
    if (_resource) _resource->SetRuntimeValue(math::SaturatingAdd(_resource->RuntimeValue(), resourceAmount));
}

}  // namespace qv
