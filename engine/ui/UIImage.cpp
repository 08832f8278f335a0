#include "engine/ui/UIImage.h"

#include <algorithm>

#include "engine/ui/UITexture.h"

namespace qv {

void UIImage::SetSprite(std::string path) {
    _sprite = std::move(path);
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

}  // namespace qv
