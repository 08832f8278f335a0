#pragma once
#include "engine/core/Event.h"
#include "engine/ui/UISelectable.h"

namespace qv {

// A control that raises OnClick when the pointer is pressed and released over it, or when Click() is
// called. Hit through its own rectangle; it draws nothing itself (put a UIImage on the same object,
// which is tinted while the button is pressed or not interactable).
class UIButton final : public UISelectable {
  public:
    const char* TypeName() const override { return "UIButton"; }
    UIElementKind Kind() const override { return UIElementKind::Button; }
    bool Draws() const override { return false; }

    Event<> OnClick;

    // A click from code, as if by the pointer: false (and nothing raised) when the button is not
    // interactable, not enabled or its object is inactive.
    bool Click();

    void OnPointerUp(Vec2 screen, bool inside) override;
};

}  // namespace qv
