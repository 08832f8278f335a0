#pragma once
#include <cstdint>

#include "engine/render/MeshData.h"

namespace qv::render {

// A mesh uploaded to the GPU: position (location 0), normal (1), UV (2) and colour (3), indexed
// triangles.
class GlMesh {
  public:
    GlMesh() = default;
    explicit GlMesh(const MeshData& data) { Upload(data); }
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;
    GlMesh(GlMesh&& other) noexcept;
    GlMesh& operator=(GlMesh&& other) noexcept;

    void Upload(const MeshData& data);
    void Draw() const;
    bool Empty() const { return _indexCount == 0; }

  private:
    void Release();
    uint32_t _vao = 0, _vbo = 0, _ebo = 0;
    int32_t _indexCount = 0;
};

}  // namespace qv::render
