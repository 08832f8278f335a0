#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace qv {

// A transform that a constraint follows, with its share in the weighted average.
struct ConstraintSource {
    Ref<Transform> sourceTransform;
    float weight = 1.f;
};

}  // namespace qv
