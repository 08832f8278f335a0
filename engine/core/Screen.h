#pragma once

namespace qv {

// The size of the screen in pixels: the window's when there is one, else what the headless run set
// (1280 x 720 by default).
class Screen {
  public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
};

}  // namespace qv
