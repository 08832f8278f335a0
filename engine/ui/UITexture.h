#pragma once
#include <cstdint>
#include <vector>

namespace qv {

// Pixels made at run time (a downloaded banner) for an image to show: RGBA, 8 bits per channel, rows
// from the top. Shared and never changed once given to an image, so a renderer may cache it by address.
struct UITexture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

}  // namespace qv
