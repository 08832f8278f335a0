#pragma once
#include <glm/glm.hpp>

#include "engine/core/MathUtil.h"
#include "engine/nav/NavArea.h"

namespace qv::detail {

// A convex solid of marked geometry in world space, as the navigation build sees it: an oriented box,
// or a segment swept by a radius (capsules; a sphere has a segment of zero length).
struct SolidShape {
    enum class Kind { Box, Swept };
    Kind kind = Kind::Box;
    NavArea area = NavArea::Walkable;
    Vec3 center{0.f};     // box centre
    Vec3 half{0.f};       // box half extents along its axes
    glm::mat3 axes{1.f};  // box axes as columns
    Vec3 a{0.f}, b{0.f};  // swept segment
    float radius = 0;

    static SolidShape Box(const Vec3& center, const Vec3& half, const glm::mat3& axes);
    static SolidShape Swept(const Vec3& a, const Vec3& b, float radius);

    void Bounds(Vec3& min, Vec3& max) const;
    // Where the vertical line through (x, z) runs inside the solid: false when it misses. topNormalY is
    // the upward part of the surface normal where the line leaves through the top (1 for a level top).
    bool VerticalSpan(float x, float z, float& bottom, float& top, float& topNormalY) const;
};

}  // namespace qv::detail
