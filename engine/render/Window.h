#pragma once
#include <string>

struct SDL_Window;

namespace qv::render {

struct WindowSettings {
    std::string title = "Quorvia";
    int width = 1280;
    int height = 720;
    bool visible = true;
};

// The SDL window and its OpenGL 3.3 core context (on the web: the page's canvas and a WebGL 2 context). Pixel
// sizes are the drawable's (high-DPI aware); point sizes are what SDL reports for mouse events.
class Window {
  public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Whether a window can be shown here: SDL's video starts on a display, or on the offscreen driver
    // when SDL_VIDEODRIVER names it.
    static bool VideoAvailable();

    // False with a readable reason when no window or no 3.3 core context can be made.
    bool Open(const WindowSettings& settings, std::string* error);
    void Close();
    bool IsOpen() const { return _window != nullptr; }

    SDL_Window* Handle() const { return _window; }
    void* GlContext() const { return _context; }
    int PixelWidth() const { return _pixelWidth; }
    int PixelHeight() const { return _pixelHeight; }
    int PointWidth() const { return _pointWidth; }
    int PointHeight() const { return _pointHeight; }
    // Refreshes the sizes after a resize or a change of display.
    void UpdateSize();
    void Swap();
    // Refresh rate of the display that shows the window, 0 when unknown.
    int DisplayRefreshRate() const;
    // Sleeps until an event arrives or the time runs out (while there is nothing to draw).
    static void WaitForEvent(int milliseconds);

  private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _ownsVideo = false;
    int _pixelWidth = 0, _pixelHeight = 0;
    int _pointWidth = 0, _pointHeight = 0;
};

}  // namespace qv::render
