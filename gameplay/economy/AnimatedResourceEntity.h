#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace qv {

class AnimatedResourceEntityPool;
class IntVariable;
class ResourceTargetImage;

// A flying counter image, recycled through AnimatedResourceEntityPool. It carries an amount to the
// counter icon and credits it on arrival. Driven by FloatingImageResourceAnimator only.
class AnimatedResourceEntity : public Component {
  public:
    const char* TypeName() const override { return "AnimatedResourceEntity"; }

    // Keeps what to credit and where to return, moves under the target icon (keeping its world
    // position), goes to startingPosition (screen pixels on a screen canvas) and shrinks to nothing.
    void Initialize(IntVariable* var, int32_t resourceAmount, ResourceTargetImage* targetImage,
                    AnimatedResourceEntityPool* entityPool, const Vec3& startingPosition);
    // Arrival: credits the amount, takes back its size, returns to its pool and bounces the icon.
    void OnMoveSequenceEnded();

    // Whether an amount is on its way (not yet credited).
    bool InFlight() const { return _inFlight; }
    int32_t ResourceAmount() const { return _resourceAmount; }

    // An image that dies on its way (its scene or its icon goes) still pays, so money is never lost
    // to a scene change.
    void OnDestroy() override;

  private:
    void Credit();

    Ref<IntVariable> _intVariable;
    AnimatedResourceEntityPool* _animatedResourceEntityPool = nullptr;
    Ref<ResourceTargetImage> _resourceTargetImage;
    int32_t _resourceAmount = 0;
    bool _inFlight = false;
};

}  // namespace qv
