/*
 * Registers the label's fields and its SetText method for reflection, on top of what the base
 * element registers.
 */
#include "engine/ui/UIText.h"

#include "engine/core/Reflection.h"

namespace qv {

void UIText::Reflect(TypeBuilder<UIText>& b) {
    b.Base<UIElement>();
    b.Field("_text", &UIText::_text);
    b.Field("_fontSize", &UIText::_fontSize);
    b.Field("_alignment", &UIText::_alignment);
    b.Field("_wrap", &UIText::_wrap);
    b.Method<&UIText::SetText>("SetText");
}

}  // namespace qv
