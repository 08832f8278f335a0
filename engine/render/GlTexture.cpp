/*
 * Holds one RGBA image as a mipmapped GL texture. Upload flips the rows, sends them and builds the
 * smaller levels; Bind attaches the result to a texture unit for a shader to sample. The object
 * owns the GL name, which a move hands over and Release deletes.
 */
#include "engine/render/Gl.h"

#include "engine/render/GlTexture.h"

#include <vector>

namespace qv::render {

GlTexture::~GlTexture() {
    Release();
}

GlTexture& GlTexture::operator=(GlTexture&& o) noexcept {
    if (this != &o) {
        Release();
        _id = std::exchange(o._id, 0);
        _width = std::exchange(o._width, 0);
        _height = std::exchange(o._height, 0);
    }
    return *this;
}

void GlTexture::Upload(int width, int height, const uint8_t* rgba) {
    // A second Upload keeps the same name, so Id stays valid while size and pixels change.
    if (!_id) glGenTextures(1, &_id);
    glBindTexture(GL_TEXTURE_2D, _id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL's first row is v = 0: upload bottom row first so that images are upright.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(rowBytes * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // With height 3, y = 0 reads source row 2 and y = 2 reads source row 0.
        const uint8_t* src = rgba + rowBytes * static_cast<size_t>(height - 1 - y);
        std::copy(src, src + rowBytes,
                  flipped.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(y)));
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // The minifying filter reads the smaller levels, so they are rebuilt after level 0 changes.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    _width = width;
    _height = height;
}

void GlTexture::Bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, _id);
}

void GlTexture::Release() {
    if (_id) glDeleteTextures(1, &_id);
    _id = 0;
    _width = _height = 0;
}

}  // namespace qv::render
