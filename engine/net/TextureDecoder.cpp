#include "engine/net/TextureDecoder.h"

#include <stb_image.h>

#include <climits>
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

}  // namespace

std::shared_ptr<UITexture> TextureDecoder::Decode(std::string_view bytes, std::string* error, int maxSide) {
    using namespace std::string_view_literals;
    if (!StartsWith(bytes, "\x89PNG\r\n\x1a\n"sv) && !StartsWith(bytes, "\xff\xd8\xff"sv))
        return Fail(error, "the picture is neither PNG nor JPEG");
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return Fail(error, "the picture is too large");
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
    texture->rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    return texture;
}

}  // namespace qv::net
