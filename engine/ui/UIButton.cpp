#include "engine/ui/UIButton.h"

#include "engine/core/HandlerScope.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UIEventSystem.h"

namespace qv {

void UIButton::Reflect(TypeBuilder<UIButton>& b) {
    b.Base<UISelectable>();
    b.Field("_onClick", &UIButton::_onClick);
    b.Method<&UIButton::Click>("Click");
}

bool UIButton::Click() {
    if (!IsInteractable()) return false;
    Raise();
    return true;
}

void UIButton::OnPointerUp(Vec2, bool inside) {
    if (inside) Raise();
}

void UIButton::Raise() {
    // One scope over both lists: a scene load or destruction asked for by a code listener waits until
    // the bound list has run too.
    HandlerScope handlers;
    UIEventSystem::Get().ButtonClicked.Raise(this);
    OnClick.Raise();
    _onClick.Invoke();
}

}  // namespace qv
