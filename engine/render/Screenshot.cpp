/*
 * Reads back the rendered frame and turns it into a PNG held in memory or written to disk.
 * ReadFramebuffer fills an Image with tightly packed RGBA rows, the layout EncodePng hands to the
 * encoder, and WritePng encodes before it touches the target path. The readback needs a current GL
 * context.
 */
#include "engine/render/Gl.h"

#include "engine/render/Screenshot.h"

#include <algorithm>

#include <stb_image_write.h>

#include "engine/core/FileUtil.h"

namespace qv::render::screenshot {

Image ReadFramebuffer(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> raw(rowBytes * static_cast<size_t>(height));
    // Rows must follow each other without padding: under an alignment of 8, a width of 3 would
    // make 12-byte rows occupy 16 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL returns the bottom row first.
    image.rgba.resize(raw.size());
    // With height 3, output row 0 comes from GL row 2 and row 2 from GL row 0.
    for (int y = 0; y < height; ++y) {
        const auto src =
            raw.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(height - 1 - y));
        std::copy(src, src + static_cast<std::ptrdiff_t>(rowBytes),
                  image.rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(y)));
    }
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // the frame is opaque
    return image;
}

std::string EncodePng(const Image& image) {
    std::string out;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    stbi_write_png_to_func(append, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
    return out;
}

bool WritePng(const std::string& path, const Image& image, std::string* error) {
    const std::string png = EncodePng(image);
    // The encoder's return value is not kept; a failed encoding shows as an empty string.
    if (png.empty()) {
        if (error) *error = "PNG encoding failed";
        return false;
    }
    return file::WriteAtomic(path, png, error);
}

}  // namespace qv::render::screenshot
