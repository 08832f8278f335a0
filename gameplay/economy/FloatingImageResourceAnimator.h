#pragma once
#include <cstdint>

#include "engine/core/DefinitionAsset.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace qv {

class AnimatedResourceEntityPool;
class IntVariable;
class ResourceTargetImage;
template <class T>
class TypeBuilder;

// Shows a gain as a small image that pops out on screen and flies into the counter icon; the amount is
// credited to the resource when the image arrives, not before.
// Asset menu: "QuorviaEngine/Economy/FloatingImageResourceAnimator".
class FloatingImageResourceAnimator : public DefinitionAsset {
  public:
    // A flying image from a screen position that credits resourceAmount to the resource on arrival.
    // Without a counter icon on screen (or an image to fly) the amount is credited at once, so a gain is
    // never lost for want of its animation.
    void Play(const Vec3& screenSpacePosition, int32_t resourceAmount);

    AnimatedResourceEntityPool* Pool() const { return animatedResourceEntityPool; }
    IntVariable* Resource() const { return _resource; }
    float VisualizationDuration() const { return _visualizationDuration; }
    void SetPool(AnimatedResourceEntityPool* pool) { animatedResourceEntityPool = pool; }
    void SetResource(IntVariable* resource) { _resource = resource; }
    void SetVisualizationDuration(float seconds) { _visualizationDuration = seconds; }

    // The counter icon on screen now; set and cleared by that icon.
    qv::ResourceTargetImage* ResourceTargetImage() const;
    void SetResourceTargetImage(qv::ResourceTargetImage* target);

    void OnEnable() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<FloatingImageResourceAnimator>& b);
    void CreditAtOnce(int32_t resourceAmount);

    AnimatedResourceEntityPool* animatedResourceEntityPool = nullptr;
    // "Actual resource amount we have. This will be changed when resource modified."
    IntVariable* _resource = nullptr;
    // "Total duration for the animation effect in seconds."
    float _visualizationDuration = 1.f;
    Ref<qv::ResourceTargetImage> _resourceTargetImage;
    bool _missingTargetReported = false;
};

}  // namespace qv
