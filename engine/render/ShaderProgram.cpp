/*
 * Builds GL programs from source text and sets their uniforms. The constructor compiles both
 * stages and links them, and on failure releases what it had created before it throws, because the
 * destructor does not run for a half-built object. Afterwards Use has to make the program current
 * before Set is called, since the setters write to whichever program is bound.
 */
#include "engine/render/Gl.h"

#include "engine/render/ShaderProgram.h"

#include "engine/render/Glsl.h"

#include <stdexcept>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace qv::render {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL's length counts the terminating null and is 0 when there is no log; the buffer keeps at
    // least one zero byte so that the result is still a valid empty string.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    return log.data();
}

GLuint Compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    // GL joins the two strings in order. The prologue goes first because a version directive must
    // precede the rest of the shader.
    const char* parts[] = {kGlslPrologue, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error("shader compilation failed: " + log);
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    // Shaders that are still attached are merely marked for deletion, so the program keeps them
    // until it is deleted itself.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string log = InfoLog(_program, true);
        glDeleteProgram(_program);
        _program = 0;
        throw std::runtime_error("shader link failed: " + log);
    }
}

ShaderProgram::~ShaderProgram() {
    if (_program) glDeleteProgram(_program);
}

void ShaderProgram::Use() const {
    glUseProgram(_program);
}
// Gives -1 for a name the linked program does not use; GL silently ignores a Set to that location.
int32_t ShaderProgram::Location(const char* name) const {
    return glGetUniformLocation(_program, name);
}
// No transpose is needed, as glm stores matrices by column just as GL expects.
void ShaderProgram::Set(int32_t l, const Mat4& m) const {
    glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(m));
}
void ShaderProgram::Set(int32_t l, const glm::mat3& m) const {
    glUniformMatrix3fv(l, 1, GL_FALSE, glm::value_ptr(m));
}
void ShaderProgram::Set(int32_t l, const Vec4& v) const {
    glUniform4fv(l, 1, glm::value_ptr(v));
}
void ShaderProgram::Set(int32_t l, const Vec3& v) const {
    glUniform3fv(l, 1, glm::value_ptr(v));
}
void ShaderProgram::Set(int32_t l, float v) const {
    glUniform1f(l, v);
}
void ShaderProgram::Set(int32_t l, int v) const {
    glUniform1i(l, v);
}

}  // namespace qv::render
