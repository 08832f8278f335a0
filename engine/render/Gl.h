#pragma once
// The renderer's OpenGL: 3.3 core through epoxy on the desktop, OpenGL ES 3 (WebGL 2) on the web. Every
// call the renderer makes exists in both; include this first, before SDL.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
