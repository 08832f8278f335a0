#pragma once
#include <cstdint>
#include <string>

#include "engine/core/MathUtil.h"

namespace qv::render {

// A linked vertex + fragment program from sources without a version line (Glsl.h gives it). Compile
// errors throw std::runtime_error with the GL log.
class ShaderProgram {
  public:
    ShaderProgram() = default;
    ShaderProgram(const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const;
    int32_t Location(const char* name) const;
    void Set(int32_t location, const Mat4& m) const;
    void Set(int32_t location, const glm::mat3& m) const;
    void Set(int32_t location, const Vec4& v) const;
    void Set(int32_t location, const Vec3& v) const;
    void Set(int32_t location, float v) const;
    void Set(int32_t location, int v) const;

  private:
    uint32_t _program = 0;
};

}  // namespace qv::render
