#pragma once

namespace qv::render {

// The shading language of this platform: GLSL 3.30 core on the desktop, GLSL ES 3.00 on the web. The
// renderer's shaders are written once, without a version line, in the common subset of the two;
// ShaderProgram puts this prologue before each of them.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslVersion = "#version 300 es";
inline constexpr const char* kGlslPrologue =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kGlslVersion = "#version 330 core";
inline constexpr const char* kGlslPrologue = "#version 330 core\n";
#endif

}  // namespace qv::render
