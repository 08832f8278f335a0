/*
 * Builds a one-colour RGBA pixel buffer and encodes it as PNG or JPEG into a string, so tests need
 * no picture files. Png and Jpeg differ in format and default colour, and both go through
 * EncodedPicture.
 */
#pragma once
#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qv::test {

// Small pictures encoded in memory (stb_image_write), filled with one colour.
inline std::string EncodedPicture(bool png, int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    std::string out;
    // It captures nothing, so it converts to the C callback type; the string travels as context.
    // Appending matters because the encoder may deliver its output in pieces.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (png) {
        // The last argument is the bytes per row: 40 for a width of 10.
        stbi_write_png_to_func(append, &out, width, height, 4, rgba.data(), width * 4);
    } else {
        // JPEG has no alpha, so the fourth channel is ignored; 95 is the quality out of 100.
        stbi_write_jpg_to_func(append, &out, width, height, 4, rgba.data(), 95);
    }
    return out;
}

inline std::string Png(int width, int height, uint8_t r = 200, uint8_t g = 40, uint8_t b = 40) {
    return EncodedPicture(true, width, height, r, g, b);
}
inline std::string Jpeg(int width, int height, uint8_t r = 40, uint8_t g = 200, uint8_t b = 40) {
    return EncodedPicture(false, width, height, r, g, b);
}

}  // namespace qv::test
