#include "engine/ui/UIText.h"

#include "engine/core/Reflection.h"

namespace qv {

void UIText::Reflect(TypeBuilder<UIText>& b) {
    b.Base<UIElement>();
    b.Field("_text", &UIText::_text);
    b.Field("_fontSize", &UIText::_fontSize);
    b.Field("_alignment", &UIText::_alignment);
    b.Field("_wrap", &UIText::_wrap);
}

}  // namespace qv

QV_REGISTER_COMPONENT(qv::UIText)
QV_REGISTER_METHOD(qv::UIText, SetText)
