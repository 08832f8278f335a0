#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/MathUtil.h"

namespace qv::render {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    Vec4 color{1.f};  // multiplies the material's colour
};

// Triangles on the CPU; front faces wind so that (b - a) x (c - a) points outwards.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    uint32_t AddVertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
        vertices.push_back({p, n, uv});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
};

}  // namespace qv::render
