#pragma once
#include <cstdint>
#include <utility>

namespace qv::render {

// An RGBA8 2D texture with linear filtering and repeat wrapping.
class GlTexture {
  public:
    GlTexture() = default;
    GlTexture(int width, int height, const uint8_t* rgba) { Upload(width, height, rgba); }
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;
    GlTexture(GlTexture&& o) noexcept
        : _id(std::exchange(o._id, 0)),
          _width(std::exchange(o._width, 0)),
          _height(std::exchange(o._height, 0)) {}
    GlTexture& operator=(GlTexture&& o) noexcept;

    // Rows top first, as images are stored; the first row maps to v = 1.
    void Upload(int width, int height, const uint8_t* rgba);
    void Bind(int unit) const;
    uint32_t Id() const { return _id; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Valid() const { return _id != 0; }

  private:
    void Release();
    uint32_t _id = 0;
    int _width = 0, _height = 0;
};

}  // namespace qv::render
