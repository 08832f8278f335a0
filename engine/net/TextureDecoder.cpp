/*
 * Turns PNG or JPEG bytes into an RGBA texture through checks that go from cheap to costly:
 * signature, byte count, PNG chunk lengths, the size in the header, and then the full decode. Each
 * failed check leaves through Fail, so the caller gets null and one reason. The order matters,
 * since later steps rely on what earlier ones have ruled out.
 */
#include "engine/net/TextureDecoder.h"

#include <stb_image.h>

#include <climits>
#include <cstdint>
#include <cstring>

#include "engine/ui/UITexture.h"

namespace qv::net {
namespace {

bool StartsWith(std::string_view bytes, std::string_view magic) {
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

std::shared_ptr<UITexture> Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return nullptr;
}

// Each byte is widened before its shift, since a plain int shifted left by 24 could overflow. The
// bytes 00 00 01 02 give 258.
uint32_t BigEndian32(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// Every chunk of a PNG up to its end (IEND) fits in the file. The decoder reserves what a chunk's length
// field claims before reading it, so a few hundred bytes claiming a gigabyte would cost that much memory.
bool PngChunksFit(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t at = 8;  // after the signature
    // A chunk takes 12 bytes besides its data: 4 of length, 4 of type and 4 of checksum.
    while (at + 12 <= bytes.size()) {
        const uint32_t length = BigEndian32(p + at);
        // Subtracting cannot wrap, as the loop condition has made sure of 12 bytes. In a 100-byte
        // file the first chunk may claim at most 100 - 8 - 12 = 80.
        if (length > bytes.size() - at - 12) return false;
        if (std::memcmp(p + at + 4, "IEND", 4) == 0) return true;
        at += 12 + size_t{length};
    }
    return false;
}

}  // namespace

std::shared_ptr<UITexture> TextureDecoder::Decode(std::string_view bytes, std::string* error, int maxSide) {
    using namespace std::string_view_literals;
    if (!StartsWith(bytes, "\x89PNG\r\n\x1a\n"sv) && !StartsWith(bytes, "\xff\xd8\xff"sv))
        return Fail(error, "the picture is neither PNG nor JPEG");
    // stb_image takes the length as an int, so a larger count would not survive the cast below.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return Fail(error, "the picture is too large");
    if (bytes[0] == '\x89' && !PngChunksFit(bytes))
        return Fail(error, "the picture is damaged: its parts do not fit in the file");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels))
        return Fail(error, std::string("the picture does not decode: ") + stbi_failure_reason());
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide)
        return Fail(error, "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                               ", more than " + std::to_string(maxSide) + " x " + std::to_string(maxSide));
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) return Fail(error, std::string("the picture does not decode: ") + stbi_failure_reason());
    if (width > maxSide || height > maxSide) {
        stbi_image_free(pixels);
        return Fail(error, "the picture is larger than its header says");
    }
    auto texture = std::make_shared<UITexture>();
    texture->width = width;
    texture->height = height;
    // Widened before multiplying; at 4096 a side this copies 4096 * 4096 * 4 = 67108864 bytes.
    texture->rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    return texture;
}

}  // namespace qv::net
