/*
 * Holds the picture element's source switching and computes which part of its rectangle a straight
 * fill shows, clamping the fill amount both in the setter and when content is created.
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
    b.Method<&UIImage::SetFillAmount>("SetFillAmount");
}

void UIImage::SetSprite(std::string path) {
    _sprite = std::move(path);
    // Run-time pixels win over the path while set, so they must go or the new sprite would stay
    // hidden.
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
    UIRect r = LocalRect();
    const Vec2 size = r.Size();
    if (_fillMethod == FillMethod::Horizontal) {
        if (_fillOrigin == FillOrigin::Right) {
            // The far edge stays put: a width of 200 from x = 0 at 0.25 shows 150..200.
            r.min.x = r.max.x - size.x * _fillAmount;
        } else {
            // Any origin but Right fills from the left.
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

void UIImage::OnCreate() {
    if (_fillAmount >= 0.f && _fillAmount <= 1.f) return;
    // Logged before the clamp so the message shows the authored value.
    Log::Error(
        "image fill amount must lie in 0..1, got " + ui_detail::ConfigNumber(_fillAmount) + "; clamped",
        this);
    SetFillAmount(_fillAmount);
}

}  // namespace qv
