#pragma once
#include <cstdint>

namespace qv::render {

// An offscreen colour picture with its depth and stencil, the size of the view, that the 3D pass can
// draw into and that is then copied to the screen. Needs a current GL context.
class PictureBuffer {
  public:
    PictureBuffer() = default;
    ~PictureBuffer();
    PictureBuffer(const PictureBuffer&) = delete;
    PictureBuffer& operator=(const PictureBuffer&) = delete;

    // Drawing goes into the picture (made again at a new size) until End.
    void Begin(int width, int height);
    void End();
    // Copies the picture over the whole screen, or over another picture of the same size.
    void Show() const;
    void CopyTo(const PictureBuffer& other) const;

  private:
    void Release();
    void Blit(uint32_t target) const;

    uint32_t _framebuffer = 0, _color = 0, _depth = 0;
    int _width = 0, _height = 0;
};

}  // namespace qv::render
