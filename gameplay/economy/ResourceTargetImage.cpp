#include "gameplay/economy/ResourceTargetImage.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIImage.h"
#include "gameplay/economy/FloatingImageResourceAnimator.h"

namespace qv {

namespace {
// A fifth larger at the peak: the icon stays inside its panel and clear of the balance beside it.
constexpr Vec3 kBouncePunch{0.2f, 0.2f, 0.2f};
constexpr float kBounceDuration = 0.3f;
constexpr PunchSettings kBounceSwings{.elasticity = 0.f};  // never shrinks below its rest scale
}  // namespace

void ResourceTargetImage::Reflect(TypeBuilder<ResourceTargetImage>& b) {
    b.Field("floatingImageResourceAnimator", &ResourceTargetImage::floatingImageResourceAnimator);
    b.Field("_resourceImageScalable", &ResourceTargetImage::_resourceImageScalable);
    b.Method<&ResourceTargetImage::PlayFeedback>("PlayFeedback");
}

void ResourceTargetImage::OnCreate() {
    if (!floatingImageResourceAnimator)
        Log::Error("ResourceTargetImage has no floatingImageResourceAnimator; images will not fly here.",
                   this);
    if (!_resourceImageScalable) {
        Log::Error("ResourceTargetImage has no _resourceImageScalable to bounce.", this);
        return;
    }
    // Built once and kept, so each arrival only replays it.
    _tween =
        Tween::PunchScale(_resourceImageScalable->transform(), kBouncePunch, kBounceDuration, kBounceSwings);
    // Paused so nothing bounces before the first arrival; with auto-kill off the tween survives
    // its end and can be restarted.
    _tween.Pause().SetAutoKill(false);
}

void ResourceTargetImage::OnEnable() {
    if (floatingImageResourceAnimator) floatingImageResourceAnimator->SetResourceTargetImage(this);
}

void ResourceTargetImage::OnDisable() {
    // Another icon may have taken over meanwhile; only this one's registration goes.
    if (floatingImageResourceAnimator && floatingImageResourceAnimator->ResourceTargetImage() == this)
        floatingImageResourceAnimator->SetResourceTargetImage(nullptr);
}

void ResourceTargetImage::OnDestroy() {
    // Auto-kill is off, so the tween has to be ended by hand.
    _tween.Kill();
}

void ResourceTargetImage::PlayFeedback() {
    _tween.Restart();
}

}  // namespace qv
