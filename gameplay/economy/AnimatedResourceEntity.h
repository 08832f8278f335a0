#pragma once
#include "engine/core/Component.h"

namespace qv {

// A flying counter image, recycled through AnimatedResourceEntityPool. Its motion and hand-back are
// added with the resource animators; this is the component the pool hands out.
class AnimatedResourceEntity : public Component {
  public:
    const char* TypeName() const override { return "AnimatedResourceEntity"; }
};

}  // namespace qv
