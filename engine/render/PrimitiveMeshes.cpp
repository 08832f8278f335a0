/*
 * Builds the vertices and indices of the basic shapes on the CPU, with no GL calls. Each shape
 * places vertices with outward normals, then passes its triangles through AddFacing, which settles
 * the winding from those normals, so callers may list corners in either direction. Sphere and
 * Capsule share RoundBody; Cylinder and Cone close their flat ends with AddCap. Segment and ring
 * counts are used as divisors and must be above zero.
 */
#include "engine/render/PrimitiveMeshes.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace qv::render::primitives {
namespace {

// Adds a triangle wound so that its face normal agrees with its vertex normals; drops slivers
// (the collapsed quads at a sphere's poles).
void AddFacing(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    const Vertex& va = m.vertices[a];
    const Vertex& vb = m.vertices[b];
    const Vertex& vc = m.vertices[c];
    const Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    // The cross product's length is twice the triangle's area; comparing its square avoids a root.
    if (glm::dot(face, face) < 1e-14f) return;
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
    m.AddTriangle(a, b, c);
}

// The corners must go round the edge in order, as the split runs from a to c.
void AddQuad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    AddFacing(m, a, b, c);
    AddFacing(m, a, c, d);
}

Vec3 Ring(float angle, float radius, float y) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// A flat cap of the given radius at height y, facing up or down.
void AddCap(MeshData& m, int segments, float radius, float y, float facing) {
    const Vec3 n(0, facing, 0);
    const uint32_t centre = m.AddVertex({0, y, 0}, n, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(m.vertices.size());
    // There are segments + 1 rim points: the last repeats the first position, so the fan below
    // needs no wrap-around.
    for (int i = 0; i <= segments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        m.AddVertex(Ring(a, radius, y), n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i) AddFacing(m, centre, first + i, first + i + 1);
}

// Latitude rings of a sphere of the given radius; rings above the equator shift up by halfHeight and
// the ones below shift down, so a positive halfHeight makes a capsule.
MeshData RoundBody(int segments, int rings, float radius, float halfHeight) {
    MeshData m;
    // An even ring count puts row half exactly on the equator, where a capsule's two halves join.
    const int half = rings / 2;
    const float totalHeight = 2 * (radius + halfHeight);
    int rowCount = 0;
    for (int r = 0; r <= rings; ++r) {
        // With a capsule the equator appears twice: once for each hemisphere.
        const int copies = (halfHeight > 0 && r == half) ? 2 : 1;
        for (int k = 0; k < copies; ++k) {
            // Runs from +90 degrees at r = 0 to -90 at r = rings; with 16 rings, r = 4 gives 45.
            const float lat = glm::pi<float>() * (0.5f - static_cast<float>(r) / static_cast<float>(rings));
            const float up = (r < half || (r == half && k == 0)) ? halfHeight : -halfHeight;
            for (int s = 0; s <= segments; ++s) {
                const float lon = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
                const Vec3 n(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
                const Vec3 p = n * radius + Vec3(0, up, 0);
                // For the capsule the total height is 2, so y = 1 gives v = 1, y = 0.5 gives 0.75
                // and y = -1 gives 0.
                m.AddVertex(p, n,
                            {static_cast<float>(s) / static_cast<float>(segments), 0.5f + p.y / totalHeight});
            }
            ++rowCount;
        }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    // With 16 rings a sphere has 17 rows and a capsule 18; the band between a capsule's two
    // equator rows forms its straight side.
    for (int row = 0; row + 1 < rowCount; ++row) {
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = static_cast<uint32_t>(row) * stride + static_cast<uint32_t>(s);
            AddQuad(m, a, a + 1, a + 1 + stride, a + stride);
        }
    }
    return m;
}

}  // namespace

MeshData Cube() {
    MeshData m;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Faces share no vertices, since a corner needs a different normal on each face: 24 vertices
    // in all.
    for (const Vec3& n : normals) {
        // Two axes spanning the face.
        const Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        // For n = +x, u is +y and v is +z, so the first corner below is (0.5, -0.5, -0.5).
        const Vec3 v = glm::cross(n, u);
        const Vec3 c = n * 0.5f;
        const uint32_t a = m.AddVertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
        const uint32_t b = m.AddVertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
        const uint32_t d = m.AddVertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
        const uint32_t e = m.AddVertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
        AddQuad(m, a, b, d, e);
    }
    return m;
}

MeshData Sphere(int segments, int rings) {
    return RoundBody(segments, rings, 0.5f, 0.f);
}

MeshData Capsule(int segments, int rings) {
    return RoundBody(segments, rings, 0.5f, 0.5f);
}

MeshData Cylinder(int segments) {
    MeshData m;
    const uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float a = glm::two_pi<float>() * t;
        const Vec3 n = Ring(a, 1, 0);
        m.AddVertex(Ring(a, 0.5f, -1), n, {t, 0});
        m.AddVertex(Ring(a, 0.5f, 1), n, {t, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Side vertices alternate bottom and top: segment 3 starts at a = 6 and joins 6, 8, 9 and
        // 7.
        const uint32_t a = first + static_cast<uint32_t>(2 * i);
        AddQuad(m, a, a + 2, a + 3, a + 1);
    }
    AddCap(m, segments, 0.5f, 1, 1);
    AddCap(m, segments, 0.5f, -1, -1);
    return m;
}

MeshData Cone(int segments) {
    MeshData m;
    const float radius = 0.5f, height = 1.f;
    for (int i = 0; i < segments; ++i) {
        const float t0 = static_cast<float>(i) / static_cast<float>(segments);
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        const float a0 = glm::two_pi<float>() * t0, a1 = glm::two_pi<float>() * t1;
        const float am = 0.5f * (a0 + a1);
        // Perpendicular to the slanted side: from base to tip the side runs (-0.5, 1) in radius
        // and height, and its dot product with (1, 0.5) is 0.
        auto slope = [&](float a) {
            return glm::normalize(Vec3(height * std::cos(a), radius, height * std::sin(a)));
        };
        const uint32_t b0 = m.AddVertex(Ring(a0, radius, -0.5f), slope(a0), {t0, 0});
        const uint32_t b1 = m.AddVertex(Ring(a1, radius, -0.5f), slope(a1), {t1, 0});
        // Each segment gets its own tip, as one shared vertex could not hold their differing
        // normals.
        const uint32_t tip = m.AddVertex({0, 0.5f, 0}, slope(am), {0.5f * (t0 + t1), 1});
        AddFacing(m, b0, b1, tip);
    }
    AddCap(m, segments, radius, -0.5f, -1);
    return m;
}

MeshData Plane() {
    MeshData m;
    const Vec3 n(0, 1, 0);
    const uint32_t a = m.AddVertex({-5, 0, -5}, n, {0, 0});
    const uint32_t b = m.AddVertex({5, 0, -5}, n, {1, 0});
    const uint32_t c = m.AddVertex({5, 0, 5}, n, {1, 1});
    const uint32_t d = m.AddVertex({-5, 0, 5}, n, {0, 1});
    // Listed this way both triangles face down, so AddFacing swaps two corners of each.
    AddQuad(m, a, b, c, d);
    return m;
}

}  // namespace qv::render::primitives
