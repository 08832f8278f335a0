#pragma once
#include <glm/glm.hpp>

#include "engine/core/MathUtil.h"

namespace qv::detail {

// A collider's volume in world space, kept exact (no collision margins) for trigger and query tests.
// Spheres and capsules are a segment swept by a radius (a sphere's segment has zero length).
struct WorldShape {
    enum class Kind { Swept, Box };
    Kind kind = Kind::Swept;
    Vec3 a{0.f};  // segment start, or box centre
    Vec3 b{0.f};  // segment end
    float radius = 0;
    Vec3 half{0.f};       // box half extents
    glm::mat3 axes{1.f};  // box axes as columns
};

}  // namespace qv::detail
