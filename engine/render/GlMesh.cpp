/*
 * Keeps one indexed triangle mesh in GPU buffers and draws it. Upload records the buffers and the
 * vertex layout in a vertex array, so Draw has only that to bind. Each object owns its GL names,
 * with 0 for none; moving hands them over and leaves zeros, so they are deleted once. Uploading,
 * drawing and deleting need the GL context current.
 */
#include "engine/render/Gl.h"

#include "engine/render/GlMesh.h"

#include <cstddef>
#include <utility>

namespace qv::render {

GlMesh::~GlMesh() {
    Release();
}

GlMesh::GlMesh(GlMesh&& other) noexcept
    : _vao(std::exchange(other._vao, 0)),
      _vbo(std::exchange(other._vbo, 0)),
      _ebo(std::exchange(other._ebo, 0)),
      _indexCount(std::exchange(other._indexCount, 0)) {}

GlMesh& GlMesh::operator=(GlMesh&& other) noexcept {
    if (this != &other) {
        Release();
        _vao = std::exchange(other._vao, 0);
        _vbo = std::exchange(other._vbo, 0);
        _ebo = std::exchange(other._ebo, 0);
        _indexCount = std::exchange(other._indexCount, 0);
    }
    return *this;
}

void GlMesh::Upload(const MeshData& data) {
    // Frees the previous buffers, so that a mesh can be uploaded again without leaking them.
    Release();
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ebo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The vertex array remembers this index buffer binding, so it has to be made while _vao is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    // Each attribute also takes note of the buffer bound to GL_ARRAY_BUFFER at this call, so _vbo
    // must still be bound.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    // Unbound so that later index buffer bindings elsewhere do not change this mesh.
    glBindVertexArray(0);
    _indexCount = static_cast<int32_t>(data.indices.size());
}

void GlMesh::Draw() const {
    if (_indexCount == 0) return;
    glBindVertexArray(_vao);
    // The null pointer is an offset of 0 into the index buffer recorded in _vao.
    glDrawElements(GL_TRIANGLES, _indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlMesh::Release() {
    if (_ebo) glDeleteBuffers(1, &_ebo);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    _vao = _vbo = _ebo = 0;
    _indexCount = 0;
}

}  // namespace qv::render
