#pragma once
#include <cstdint>

#include "engine/core/MathUtil.h"

namespace qv {

template <class T>
class TypeBuilder;

// The swing of one work animation, chosen by the value of the animator's int interaction parameter:
// the swinging parts turn by up to `degrees` (negative: the other way) about `axis`, in their own space,
// and back, once per swing.
struct WorkSwing {
    int32_t id = 0;
    float degrees = 70.f;
    Vec3 axis{1.f, 0.f, 0.f};

    static void Reflect(TypeBuilder<WorkSwing>& b);
};

}  // namespace qv
