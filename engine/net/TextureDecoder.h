#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace qv {
struct UITexture;
}

namespace qv::net {

// Downloaded picture bytes to pixels an image can show. Only PNG and JPEG are taken (the formats a
// server sends for banners), and nothing larger than kMaxSide on either side: the size is read from the
// header before any pixel is decoded, so a hostile file cannot make it allocate more than that.
class TextureDecoder {
  public:
    static constexpr int kMaxSide = 4096;

    // RGBA pixels, rows from the top; null with the reason in `error` when the bytes are not a PNG or
    // JPEG picture within the limit.
    static std::shared_ptr<UITexture> Decode(std::string_view bytes, std::string* error = nullptr,
                                             int maxSide = kMaxSide);
};

}  // namespace qv::net
