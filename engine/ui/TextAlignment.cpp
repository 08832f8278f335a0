/*
 * Reads the enum value as a cell of a 3 by 3 grid, so declaration order matters: MiddleRight, 5,
 * gives (1, 0.5).
 */
#include "engine/ui/TextAlignment.h"

namespace qv {

Vec2 AlignmentFractions(TextAlignment alignment) {
    const int i = static_cast<int>(alignment);
    const float x = static_cast<float>(i % 3) * 0.5f;
    const float y = 1.f - static_cast<float>(i / 3) * 0.5f;
    return {x, y};
}

}  // namespace qv
