/*
 * Keeps an image's picture source and fill settings, and works out the local rectangles that the
 * fill and the picture cover. Both start from LocalRect and are computed on each call, so nothing
 * needs refreshing after a setter.
 */
#include "engine/ui/UIImage.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/ConfigNumber.h"
#include "engine/ui/UITexture.h"

namespace qv {

void UIImage::Reflect(TypeBuilder<UIImage>& b) {
    b.Base<UIElement>();
    b.Field("_sprite", &UIImage::_sprite);
    b.Field("_fillMethod", &UIImage::_fillMethod);
    b.Field("_fillOrigin", &UIImage::_fillOrigin);
    b.Field("_fillAmount", &UIImage::_fillAmount);
    b.Field("_fillClockwise", &UIImage::_fillClockwise);
    b.Field("_preserveAspect", &UIImage::_preserveAspect);
    b.Method<&UIImage::SetFillAmount>("SetFillAmount");
}

void UIImage::SetSprite(std::string path) {
    _sprite = std::move(path);
    // Run-time pixels take precedence over the path, so they must go for the new sprite to show.
    _texture.reset();
}

void UIImage::ClearSprite() {
    _sprite.clear();
    _texture.reset();
}

void UIImage::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.f, 1.f);
}

UIRect UIImage::FilledLocalRect() const {
    // The edge opposite the origin moves: a width of 200 at 0.25 from the right puts min.x 50 left
    // of max.x. Origins that don't fit the method count as Left or Bottom.
    UIRect r = LocalRect();
    const Vec2 size = r.Size();
    if (_fillMethod == FillMethod::Horizontal) {
        if (_fillOrigin == FillOrigin::Right) {
            r.min.x = r.max.x - size.x * _fillAmount;
        } else {
            r.max.x = r.min.x + size.x * _fillAmount;
        }
    } else if (_fillMethod == FillMethod::Vertical) {
        if (_fillOrigin == FillOrigin::Top) {
            r.min.y = r.max.y - size.y * _fillAmount;
        } else {
            r.max.y = r.min.y + size.y * _fillAmount;
        }
    }
    return r;
}

UIRect UIImage::PictureLocalRect() const {
    UIRect r = LocalRect();
    // Only run-time pixels have a size here; the check also keeps zero out of the divisions.
    if (!_preserveAspect || !_texture || _texture->width <= 0 || _texture->height <= 0) return r;
    const Vec2 size = r.Size();
    // The smaller ratio fits both sides: 200x100 pixels in a 100x100 rectangle scale by 0.5 to
    // 100x50.
    const float scale = std::min(size.x / _texture->width, size.y / _texture->height);
    const Vec2 fitted(_texture->width * scale, _texture->height * scale);
    const Vec2 centre = (r.min + r.max) * 0.5f;
    return {centre - fitted * 0.5f, centre + fitted * 0.5f};
}

void UIImage::OnCreate() {
    if (_fillAmount >= 0.f && _fillAmount <= 1.f) return;
    Log::Error(
        "image fill amount must lie in 0..1, got " + ui_detail::ConfigNumber(_fillAmount) + "; clamped",
        this);
    SetFillAmount(_fillAmount);
}

}  // namespace qv
