// Where a vertical line runs inside a solid: the one piece of geometry every mesh is voxelised with.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/nav/detail/SolidShape.h"

namespace qv::detail {
namespace {

// One vertical line at x, z and what it should meet: the heights where it enters and leaves the
// solid, and the y part of the surface normal at the top (1 is flat, about 0.707 a 45 degree
// slope). Rows that miss leave out the last three, which then become zero and are not read.
struct Case {
    const char* what;
    SolidShape solid;
    float x, z;
    bool hits;
    float bottom, top, topNormalY;
};

// Angles are in degrees. The result is the rotation matrix that SolidShape::Box takes.
glm::mat3 Turned(const Vec3& euler) {
    return glm::mat3_cast(math::FromEuler(euler));
}

TEST(SolidShape, VerticalSpansThroughBoxesCapsulesAndSpheres) {
    const float s45 = std::sqrt(0.5f);
    // Boxes are given by centre and half extents, so centre 1 and half height 1 span 0 to 2. A
    // unit box turned 45 degrees reaches sqrt(2) = 1.414 along x, so 1.3 hits and 1.5 misses.
    // Round solids follow Pythagoras: 0.6 off the middle of a unit sphere leaves sqrt(1 - 0.36) =
    // 0.8, so the span is 2 - 0.8 to 2 + 0.8 and the normal's y is 0.8.
    const Case cases[] = {
        {"level box", SolidShape::Box(Vec3(0, 1, 0), Vec3(2, 1, 3), glm::mat3(1)), 1.9f, -2.9f, true, 0, 2,
         1},
        {"level box, beside it", SolidShape::Box(Vec3(0, 1, 0), Vec3(2, 1, 3), glm::mat3(1)), 2.1f, 0, false},
        {"box turned about y", SolidShape::Box(Vec3(0), Vec3(1, 1, 1), Turned(Vec3(0, 45, 0))), 1.3f, 0, true,
         -1, 1, 1},
        {"box turned about y, past its corner",
         SolidShape::Box(Vec3(0), Vec3(1, 1, 1), Turned(Vec3(0, 45, 0))), 1.5f, 0, false},
        // A cube tipped 45 degrees about z: a roof ridge, its faces sloping at 45 degrees.
        {"tipped cube at its ridge", SolidShape::Box(Vec3(0), Vec3(1), Turned(Vec3(0, 0, 45))), 0, 0, true,
         -std::sqrt(2.f), std::sqrt(2.f), s45},
        {"tipped cube halfway down", SolidShape::Box(Vec3(0), Vec3(1), Turned(Vec3(0, 0, 45))), 0.5f, 0, true,
         -std::sqrt(2.f) + 0.5f, std::sqrt(2.f) - 0.5f, s45},
        {"sphere through its middle", SolidShape::Swept(Vec3(0, 2, 0), Vec3(0, 2, 0), 1), 0, 0, true, 1, 3,
         1},
        {"sphere off centre", SolidShape::Swept(Vec3(0, 2, 0), Vec3(0, 2, 0), 1), 0.6f, 0, true, 1.2f, 2.8f,
         0.8f},
        {"upright capsule", SolidShape::Swept(Vec3(0, 0.5f, 0), Vec3(0, 1.5f, 0), 0.5f), 0.3f, 0, true, 0.1f,
         1.9f, 0.8f},
        // Lying along x, radius 0.5 around y = 1: every cut across it is a circle.
        {"lying capsule, across its side", SolidShape::Swept(Vec3(-2, 1, 0), Vec3(2, 1, 0), 0.5f), 1, 0.3f,
         true, 0.6f, 1.4f, 0.8f},
        {"lying capsule, through a cap", SolidShape::Swept(Vec3(-2, 1, 0), Vec3(2, 1, 0), 0.5f), 2.3f, 0,
         true, 0.6f, 1.4f, 0.8f},
        {"lying capsule, past a cap", SolidShape::Swept(Vec3(-2, 1, 0), Vec3(2, 1, 0), 0.5f), 2.6f, 0, false},
        {"capsule tipped 45 degrees, across its middle",
         SolidShape::Swept(Vec3(-1, -1, 0), Vec3(1, 1, 0), 0.5f), 0, 0, true, -0.5f / s45, 0.5f / s45, s45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float bottom = 0, top = 0, normalY = 0;
        // A wrong answer here ends the whole test, since the span would mean nothing.
        ASSERT_EQ(c.solid.VerticalSpan(c.x, c.z, bottom, top, normalY), c.hits);
        if (!c.hits) continue;
        EXPECT_NEAR(bottom, c.bottom, 1e-4f);
        EXPECT_NEAR(top, c.top, 1e-4f);
        EXPECT_NEAR(normalY, c.topNormalY, 1e-4f);
    }
}

TEST(SolidShape, BoundsHoldTheTurnedSolid) {
    Vec3 min, max;
    // The turned box reaches 1.414 from its centre in x and z. With the centre at x = 1 that is
    // 2.414, while its height is untouched by a turn about y.
    SolidShape::Box(Vec3(1, 0, 0), Vec3(1, 1, 1), Turned(Vec3(0, 45, 0))).Bounds(min, max);
    EXPECT_NEAR(max.x, 1 + std::sqrt(2.f), 1e-4f);
    EXPECT_NEAR(min.z, -std::sqrt(2.f), 1e-4f);
    EXPECT_NEAR(max.y, 1, 1e-4f);
    // The bounds add the radius to the segment's ends: -2 - 0.5 in x and 1 + 0.5 in y.
    SolidShape::Swept(Vec3(-2, 1, 0), Vec3(2, 1, 0), 0.5f).Bounds(min, max);
    EXPECT_NEAR(min.x, -2.5f, 1e-4f);
    EXPECT_NEAR(max.y, 1.5f, 1e-4f);
}

}  // namespace
}  // namespace qv::detail
