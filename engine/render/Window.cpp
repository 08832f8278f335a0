/*
 * Opens and closes one SDL window together with its OpenGL context and reports its sizes and
 * refresh rate. Open starts SDL's video, sets the context attributes, then creates the window and
 * the context in that order. Close undoes those steps and copes with a half-finished Open, so
 * failure and destruction share it. The stored sizes change only in UpdateSize, which Open calls
 * once and which has to be called again after a resize.
 */
#include "engine/render/Gl.h"

#include "engine/render/Window.h"

#include <SDL.h>

namespace qv::render {

Window::~Window() {
    Close();
}

bool Window::VideoAvailable() {
    // Video that is already running counts as available whatever its driver; otherwise it is
    // started just for this probe and stopped again.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Without a display SDL falls back to drivers that show nothing: a window there only counts when
    // it was asked for by name (SDL_VIDEODRIVER=offscreen, for screenshots and tests).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool invisible = driver == "offscreen" || driver == "dummy" || driver == "evdev";
    // The driver name was copied into a string, so it can still be compared after SDL's video has
    // stopped.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return !invisible || (asked && driver == asked);
}

bool Window::Open(const WindowSettings& settings, std::string* error) {
    auto fail = [&](const char* what) {
        // The SDL error is read before Close, whose own SDL calls could replace it.
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        Close();
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("cannot start SDL video");
    // Set only once the start succeeded, so Close gives back just what this window took; SDL
    // counts starts and stops.
    _ownsVideo = true;
#ifdef __EMSCRIPTEN__
    // OpenGL ES 3.0: the page's WebGL 2 context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    // Like the version and profile, these must be set before SDL_CreateWindow, which chooses the
    // pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings.width, settings.height, flags);
    if (!_window) return fail("cannot open a window");
    _context = SDL_GL_CreateContext(_window);
#ifdef __EMSCRIPTEN__
    if (!_context) return fail("cannot create a WebGL 2 context");
    SDL_GL_MakeCurrent(_window, _context);
    // The browser paces frames (its animation frames); SDL's swap interval would re-time the main loop.
#else
    if (!_context) return fail("cannot create an OpenGL 3.3 core context");
    SDL_GL_MakeCurrent(_window, _context);
    // epoxy gives ten times the major version plus the minor, so 3.2 reads as 32 and is refused.
    // It asks the current context, hence the SDL_GL_MakeCurrent before it.
    if (epoxy_gl_version() < 33) {
        if (error) *error = "OpenGL 3.3 is not available (got " + std::to_string(epoxy_gl_version()) + ")";
        Close();
        return false;
    }
    SDL_GL_SetSwapInterval(0);  // the frame limiter paces frames
#endif
    UpdateSize();
    return true;
}

void Window::Close() {
    // The context goes before its window. Clearing the pointers and the flag makes a second Close,
    // such as the destructor's after a failed Open, do nothing.
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
    _context = nullptr;
    _window = nullptr;
    if (_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    _ownsVideo = false;
}

void Window::UpdateSize() {
    if (!_window) return;
    SDL_GL_GetDrawableSize(_window, &_pixelWidth, &_pixelHeight);
    SDL_GetWindowSize(_window, &_pointWidth, &_pointHeight);
}

void Window::Swap() {
    if (_window) SDL_GL_SwapWindow(_window);
}

void Window::WaitForEvent(int milliseconds) {
    // A null event pointer leaves the event in the queue for whoever polls next.
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

int Window::DisplayRefreshRate() const {
    SDL_DisplayMode mode;
    if (!_window || SDL_GetWindowDisplayMode(_window, &mode) != 0) return 0;
    return mode.refresh_rate;
}

}  // namespace qv::render
