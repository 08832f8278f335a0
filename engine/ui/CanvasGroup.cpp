#include "engine/ui/CanvasGroup.h"

#include "engine/core/Reflection.h"

#include <algorithm>

namespace qv {

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& b) {
    b.Field("_alpha", &CanvasGroup::_alpha);
    b.Field("_interactable", &CanvasGroup::_interactable);
    b.Field("_blocksRaycasts", &CanvasGroup::_blocksRaycasts);
}

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = std::clamp(alpha, 0.f, 1.f);
}

}  // namespace qv

QV_REGISTER_COMPONENT(qv::CanvasGroup)
QV_REGISTER_METHOD(qv::CanvasGroup, SetAlpha)
