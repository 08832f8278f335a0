/*
 * Answers geometry questions by handing the element's transform to Canvas and RectTransform, and
 * works out the colour to draw from its own colour, the group alphas above it and the state of a
 * button on the same object.
 */
#include "engine/ui/UIElement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"

namespace qv {

void UIElement::Reflect(TypeBuilder<UIElement>& b) {
    b.Field("_color", &UIElement::_color);
    b.Field("_raycastTarget", &UIElement::_raycastTarget);
}

namespace {
constexpr float kTint = 0.78f;
constexpr float kDisabledAlpha = 0.5f;
}  // namespace

RectTransform* UIElement::Rect() const {
    return GetComponent<RectTransform>();
}

Canvas* UIElement::GetCanvas() const {
    return Canvas::Of(*transform());
}

UIRect UIElement::LocalRect() const {
    return RectTransform::LocalRectOf(*transform());
}

UIRect UIElement::ScreenRect() const {
    return RectTransform::ScreenRectOf(*transform(), LocalRect());
}

float UIElement::GroupAlpha() const {
    float alpha = 1.f;
    for (const Transform* t = transform(); t; t = t->Parent())
        if (const auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->Enabled())
            alpha *= g->Alpha();
    return alpha;
}

Vec4 UIElement::DrawColor(float groupAlpha) const {
    Vec4 c = _color;
    // A negative argument asks for the walk up the tree; 0 is a real alpha and is used as given.
    c.a *= groupAlpha < 0 ? GroupAlpha() : groupAlpha;
    const auto* button = GetComponent<UIButton>();
    // A button tints the other elements on its object, never itself, and a disabled one tints
    // nothing.
    if (!button || button == this || !button->Enabled()) return c;
    if (!button->IsInteractable()) {
        // White at group alpha 0.5 becomes 0.78 grey at alpha 0.25.
        c = Vec4(Vec3(c) * kTint, c.a * kDisabledAlpha);
    } else if (button->IsPressed()) {
        c = Vec4(Vec3(c) * kTint, c.a);
    }
    return c;
}

}  // namespace qv
