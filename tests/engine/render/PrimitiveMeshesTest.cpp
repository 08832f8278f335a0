/*
 * Checks the built-in meshes against known geometry. A table gives each shape's builder, its
 * bounding box and whether it is closed, and every parameterised test rebuilds its mesh from that
 * row, so no test depends on another. One test covers single vertices and the extent they span,
 * the next the winding of the triangles. A separate test sums triangle areas and compares them
 * with the formula for the shape, which catches missing or doubled faces that the winding check
 * lets through.
 */
#include "engine/render/PrimitiveMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace qv::render {
namespace {

struct ShapeCase {
    const char* name;
    std::function<MeshData()> build;
    Vec3 min, max;  // bounding box the colliders are sized against
    // Selects the winding check: false for the flat plane, which has no inside and is only
    // required to face up.
    bool closed;    // every face points away from the centre
};

const ShapeCase kShapes[] = {
    {"cube", [] { return primitives::Cube(); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"sphere", [] { return primitives::Sphere(); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"cylinder", [] { return primitives::Cylinder(); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {"cone", [] { return primitives::Cone(); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"capsule", [] { return primitives::Capsule(); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {"plane", [] { return primitives::Plane(); }, {-5, 0, -5}, {5, 0, 5}, false},
};

class PrimitiveMeshesTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveMeshesTest, VerticesAreWellFormed) {
    const MeshData m = GetParam().build();
    ASSERT_FALSE(m.vertices.empty());
    // The bounds start inverted, so the first vertex sets both corners and an extent that is too
    // small shows up as well as one that is too large.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Vertex& v : m.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
        EXPECT_GE(v.uv.x, 0.f);
        EXPECT_LE(v.uv.x, 1.f);
        EXPECT_GE(v.uv.y, 0.f);
        EXPECT_LE(v.uv.y, 1.f);
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(lo[i], GetParam().min[i], 1e-4f) << "axis " << i;
        EXPECT_NEAR(hi[i], GetParam().max[i], 1e-4f) << "axis " << i;
    }
}

TEST_P(PrimitiveMeshesTest, TrianglesFaceOutwards) {
    const MeshData m = GetParam().build();
    // The loop reads indices in threes, so a leftover index would make it run past the end of the
    // array.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_FALSE(m.indices.empty());
    const Vec3 centre = 0.5f * (GetParam().min + GetParam().max);
    double area = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        ASSERT_LT(m.indices[i + 2], m.vertices.size());
        const Vertex& a = m.vertices[m.indices[i]];
        const Vertex& b = m.vertices[m.indices[i + 1]];
        const Vertex& c = m.vertices[m.indices[i + 2]];
        // The cross product points to the side from which a, b, c run counter-clockwise, and its
        // length is twice the triangle's area; zero means that corners coincide or lie on one
        // line.
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::length(face), 0.f) << "degenerate triangle " << i / 3;
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.f) << "triangle " << i / 3;
        if (GetParam().closed) {
            // These closed shapes are convex around their centre, so the direction from the centre
            // to a triangle's middle must agree with an outward face.
            const Vec3 mid = (a.position + b.position + c.position) / 3.f;
            EXPECT_GT(glm::dot(face, mid - centre), 0.f) << "triangle " << i / 3 << " faces inwards";
        } else {
            EXPECT_GT(face.y, 0.f);
        }
        area += 0.5 * glm::length(face);
    }
    EXPECT_GT(area, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMeshesTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// Closed shapes have no holes: the surface area comes close to the analytic one.
TEST(PrimitiveMeshesArea, MatchesTheShape) {
    auto area = [](const MeshData& m) {
        double a = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const Vec3 p = m.vertices[m.indices[i]].position;
            a += 0.5 * glm::length(glm::cross(m.vertices[m.indices[i + 1]].position - p,
                                              m.vertices[m.indices[i + 2]].position - p));
        }
        return a;
    };
    const double pi = 3.14159265358979;
    EXPECT_NEAR(area(primitives::Cube()), 6.0, 1e-5);
    // With radius 0.5 the sphere's area is 4 * pi * 0.25 = pi. Flat facets only approximate a
    // curved surface, hence the finer subdivision and the wider tolerance than for the cube.
    EXPECT_NEAR(area(primitives::Sphere(64, 32)), pi, 0.01);
    // Two caps of pi * 0.25 plus a side of circumference pi and height 2: about 7.854.
    EXPECT_NEAR(area(primitives::Cylinder(64)), 2 * pi * 0.25 + 2 * pi * 0.5 * 2, 0.02);
    EXPECT_NEAR(area(primitives::Capsule(64, 32)), pi + 2 * pi * 0.5 * 1, 0.02);
    // Base disc plus pi * radius * slant, the slant being sqrt(0.25 + 1) = 1.118: about 0.785 +
    // 1.756 = 2.542.
    EXPECT_NEAR(area(primitives::Cone(64)), pi * 0.25 + pi * 0.5 * std::sqrt(0.25 + 1.0), 0.02);
}

}  // namespace
}  // namespace qv::render
