#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class ModelBurst;

// A building that has just been bought pops up into place (the parts of it that are only drawn spring
// up from small, overshooting a little; what collides keeps its size) and throws a puff
// of dust (an optional burst). Bound to the purchase, not to the object's activation, so that what a
// save brings back at the start simply stands there.
class PopIn : public Component {
  public:
    const char* TypeName() const override { return "PopIn"; }
    static void Reflect(TypeBuilder<PopIn>& b);

    void Pop();

  private:
    Ref<ModelBurst> _burst;
    float _duration = 0.45f;
};

}  // namespace qv
