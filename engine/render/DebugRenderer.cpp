/*
 * Streams coloured vertices into a single buffer and draws them with a small shader, triangles
 * first and then lines. The constructor records the vertex layout once in a vertex array, and Draw
 * sets the blend and depth state it needs and switches it off again at the end. Construction,
 * drawing and destruction all need a current GL context.
 */
#include "engine/render/Gl.h"

#include "engine/render/DebugRenderer.h"

#include <cstddef>

#include "engine/core/DebugDrawList.h"
#include "engine/render/ShaderProgram.h"

namespace qv::render {
namespace {

// The attribute locations 0 and 1 have to match the ones set up in the constructor.
const char* kVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kFragment = R"(in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace

DebugRenderer::DebugRenderer() : _program(std::make_unique<ShaderProgram>(kVertex, kFragment)) {
    _viewProj = _program->Location("uViewProj");
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    // The attribute pointers below capture the buffer bound here; Stream may reallocate its
    // storage, but the buffer name and so the layout stay valid.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const auto stride = static_cast<GLsizei>(sizeof(DebugVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DebugVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DebugVertex, color)));
    glBindVertexArray(0);
}

DebugRenderer::~DebugRenderer() {
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
}

// Into the one buffer, grown (never shrunk) to the largest frame so far.
void DebugRenderer::Stream(const void* vertices, size_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const auto bytes = static_cast<GLsizeiptr>(count * sizeof(DebugVertex));
    if (count > _capacity) {
        glBufferData(GL_ARRAY_BUFFER, bytes, vertices, GL_STREAM_DRAW);
        _capacity = count;
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices);
    }
}

void DebugRenderer::Draw(const DebugDrawList& list, const Mat4& viewProjection) {
    if (list.lines.empty() && list.triangles.empty()) return;
    _program->Use();
    _program->Set(_viewProj, viewProjection);
    glBindVertexArray(_vao);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Shapes are tested against the scene's depth but write none, so a translucent shape does not
    // hide a later one.
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (!list.triangles.empty()) {
        Stream(list.triangles.data(), list.triangles.size());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list.triangles.size()));
    }
    if (!list.lines.empty()) {
        // Overwrites the triangles, which is fine because their draw call has already been issued.
        Stream(list.lines.data(), list.lines.size());
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(list.lines.size()));
    }
    // The depth mask also governs glClear, so leaving it off would keep a later depth clear from
    // working.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace qv::render
