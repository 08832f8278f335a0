#pragma once
#include "engine/core/MathUtil.h"
#include "engine/ui/UIElement.h"

namespace qv {

template <class T>
class TypeBuilder;

// A control that reacts to the pointer: button, slider, input field. The event system calls the
// pointer hooks with screen pixel positions.
class UISelectable : public UIElement {
  public:
    static void Reflect(TypeBuilder<UISelectable>& b);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Interactable itself, active and enabled, and under no non-interactable canvas group.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    virtual void OnPointerDown(Vec2 /*screen*/) {}
    virtual void OnDrag(Vec2 /*screen*/) {}
    // `inside`: the release happened over this control.
    virtual void OnPointerUp(Vec2 /*screen*/, bool /*inside*/) {}

  protected:
    UISelectable() = default;
    void OnDisable() override { _pressed = false; }

  private:
    friend class UIEventSystem;
    bool _interactable = true;
    bool _pressed = false;
};

}  // namespace qv
