#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace qv {

template <class T>
class TypeBuilder;

// A transform that a constraint follows, with its share in the weighted average.
struct ConstraintSource {
    Ref<Transform> sourceTransform;
    float weight = 1.f;

    static void Reflect(TypeBuilder<ConstraintSource>& b);
};

}  // namespace qv
