#pragma once
#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace qv {

class FloatingImageResourceAnimator;
class UIImage;
template <class T>
class TypeBuilder;

// Marks the counter icon as the place flying images go to, while the icon is enabled, and bounces it
// when one arrives.
class ResourceTargetImage : public Component {
  public:
    const char* TypeName() const override { return "ResourceTargetImage"; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Restarts the bounce from its beginning.
    void PlayFeedback();
    // The prepared bounce (null without an image to bounce).
    TweenHandle Feedback() const { return _tween; }

    FloatingImageResourceAnimator* Animator() const { return floatingImageResourceAnimator; }
    UIImage* ResourceImageScalable() const { return _resourceImageScalable; }
    void SetAnimator(FloatingImageResourceAnimator* animator) { floatingImageResourceAnimator = animator; }
    void SetResourceImageScalable(UIImage* image) { _resourceImageScalable = image; }

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<ResourceTargetImage>& b);

    FloatingImageResourceAnimator* floatingImageResourceAnimator = nullptr;
    // "Target image for animated resources to arrive."
    UIImage* _resourceImageScalable = nullptr;
    TweenHandle _tween;
};

}  // namespace qv
