/*
 * Clamps alpha to 0..1 when it is set, and checks once on creation the value that reflection may
 * have written straight to the field.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/ConfigNumber.h"

namespace qv {

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& b) {
    b.Field("_alpha", &CanvasGroup::_alpha);
    b.Field("_interactable", &CanvasGroup::_interactable);
    b.Field("_blocksRaycasts", &CanvasGroup::_blocksRaycasts);
    b.Method<&CanvasGroup::SetAlpha>("SetAlpha");
}

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = std::clamp(alpha, 0.f, 1.f);
}

void CanvasGroup::OnCreate() {
    if (_alpha >= 0.f && _alpha <= 1.f) return;
    // Logged before the clamp so the message shows the configured value: 1.5 is reported, then
    // becomes 1.
    Log::Error("canvas group alpha must lie in 0..1, got " + ui_detail::ConfigNumber(_alpha) + "; clamped",
               this);
    SetAlpha(_alpha);
}

}  // namespace qv
