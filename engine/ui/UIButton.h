#pragma once
#include "engine/core/BoundEvent.h"
#include "engine/core/Event.h"
#include "engine/ui/UISelectable.h"

namespace qv {

template <class T>
class TypeBuilder;

// A control that raises OnClick when the pointer is pressed and released over it, or when Click() is
// called. Hit through its own rectangle; it draws nothing itself (put a UIImage on the same object,
// which is tinted while the button is pressed or not interactable).
class UIButton final : public UISelectable {
  public:
    static void Reflect(TypeBuilder<UIButton>& b);
    const char* TypeName() const override { return "UIButton"; }
    UIElementKind Kind() const override { return UIElementKind::Button; }
    bool Draws() const override { return false; }

    // Code listeners; the designer-bound list (_onClick) runs after them.
    Event<> OnClick;
    BoundEvent& BoundOnClick() { return _onClick; }

    // A click from code, as if by the pointer: false (and nothing raised) when the button is not
    // interactable, not enabled or its object is inactive.
    bool Click();

    void OnPointerUp(Vec2 screen, bool inside) override;

  private:
    void Raise();

    BoundEvent _onClick;
};

}  // namespace qv
