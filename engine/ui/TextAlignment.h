#pragma once
#include <cstdint>

#include "engine/core/MathUtil.h"

namespace qv {

enum class TextAlignment : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Alignment as fractions of the box: x 0 left .. 1 right, y 0 bottom .. 1 top.
Vec2 AlignmentFractions(TextAlignment alignment);

}  // namespace qv
