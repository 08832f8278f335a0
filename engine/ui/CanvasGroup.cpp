#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace qv {

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = std::clamp(alpha, 0.f, 1.f);
}

}  // namespace qv
