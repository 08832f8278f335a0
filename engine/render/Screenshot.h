#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qv::render {

// An RGBA image with rows top first, as files store them.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    const uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

namespace screenshot {

// Reads the current framebuffer (the back buffer before it is swapped).
Image ReadFramebuffer(int width, int height);
std::string EncodePng(const Image& image);
// Writes through a temporary file; false with the reason on failure.
bool WritePng(const std::string& path, const Image& image, std::string* error);

}  // namespace screenshot
}  // namespace qv::render
