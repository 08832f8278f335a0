#pragma once
#include "engine/core/MathUtil.h"

namespace qv {

// The configured volume of a collider, in the collider's local space before scaling.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 size{1.f};       // box: full size
    float radius = 0.5f;  // sphere, capsule
    float height = 2.f;   // capsule: total height including both caps
    int direction = 1;    // capsule axis: 0 = x, 1 = y, 2 = z
};

}  // namespace qv
