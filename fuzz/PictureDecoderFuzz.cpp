// Feeds arbitrary bytes to the banner picture decoder: it must refuse or decode within its size limit,
// never crash or allocate beyond it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/net/TextureDecoder.h"
#include "engine/ui/UITexture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto texture = qv::net::TextureDecoder::Decode(bytes, nullptr, 512);
    if (!texture) return 0;
    if (texture->width <= 0 || texture->height <= 0 || texture->width > 512 || texture->height > 512)
        std::abort();
    if (texture->rgba.size() !=
        static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4)
        std::abort();
    return 0;
}
