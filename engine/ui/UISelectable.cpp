/*
 * Decides whether a control may react, combining its own flag and active state with the canvas
 * groups above it.
 */
#include "engine/ui/UISelectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"

namespace qv {

void UISelectable::Reflect(TypeBuilder<UISelectable>& b) {
    b.Base<UIElement>();
    b.Field("_interactable", &UISelectable::_interactable);
}

bool UISelectable::IsInteractable() const {
    if (!_interactable || !IsActiveAndEnabled()) return false;
    // Starts at the control's own object; a disabled group does not block.
    for (const Transform* t = transform(); t; t = t->Parent())
        if (const auto* g = t->gameObject()->GetComponent<CanvasGroup>();
            g && g->Enabled() && !g->Interactable())
            return false;
    return true;
}

}  // namespace qv
