#include "engine/ui/UIButton.h"

namespace qv {

bool UIButton::Click() {
    if (!IsInteractable()) return false;
    OnClick.Raise();
    return true;
}

void UIButton::OnPointerUp(Vec2, bool inside) {
    if (inside) OnClick.Raise();
}

}  // namespace qv
