#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/MathUtil.h"

namespace qv {
class DebugDrawList;
}

namespace qv::render {

class ShaderProgram;

// Draws the frame's DebugDraw shapes into the 3D pass, translucent and behind whatever stands in front
// (a mesh on the ground stays hidden under the buildings).
class DebugRenderer {
  public:
    DebugRenderer();
    ~DebugRenderer();
    DebugRenderer(const DebugRenderer&) = delete;
    DebugRenderer& operator=(const DebugRenderer&) = delete;

    void Draw(const DebugDrawList& list, const Mat4& viewProjection);

  private:
    void Stream(const void* vertices, size_t count);

    std::unique_ptr<ShaderProgram> _program;
    int32_t _viewProj = -1;
    uint32_t _vao = 0, _vbo = 0;
    size_t _capacity = 0;  // vertices the buffer holds
};

}  // namespace qv::render
