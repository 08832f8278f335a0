/*
 * Passes an icon and a text on to the two UI parts of a row. Either part may be missing: its half
 * of the work is then skipped and the other still happens.
 */
#include "gameplay/monitors/ConditionMonitorEntity.h"

#include "engine/core/Reflection.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace qv {

void ConditionMonitorEntity::Reflect(TypeBuilder<ConditionMonitorEntity>& b) {
    b.Field("_image", &ConditionMonitorEntity::_image);
    b.Field("_text", &ConditionMonitorEntity::_text);
}

UIImage* ConditionMonitorEntity::Image() const {
    return _image.get();
}

UIText* ConditionMonitorEntity::Text() const {
    return _text.get();
}

void ConditionMonitorEntity::SetImage(UIImage* image) {
    _image.Reset(image);
}

void ConditionMonitorEntity::SetTextField(UIText* text) {
    _text.Reset(text);
}

void ConditionMonitorEntity::Initialize(const std::string& sprite, std::string_view startingValue) {
    if (UIImage* image = _image.get()) {
        // An empty path clears the sprite, so that a row set up again does not keep its earlier
        // icon.
        if (sprite.empty())
            image->ClearSprite();
        else
            image->SetSprite(sprite);
    }
    SetText(startingValue);
}

void ConditionMonitorEntity::SetText(std::string_view text) {
    if (UIText* t = _text.get()) t->SetText(text);
}

}  // namespace qv
