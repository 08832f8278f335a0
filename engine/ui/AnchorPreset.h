#pragma once
#include <cstdint>

#include "engine/core/MathUtil.h"

namespace qv {

// Where an element hangs on its parent's rectangle. The stretch presets make the element grow with the
// parent along that axis (its size delta is then added to the parent's size).
enum class AnchorPreset : uint8_t {
    Custom,  // use the anchor minimum and maximum as given
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    StretchHorizontal,  // full width, vertical centre
    StretchVertical,    // full height, horizontal centre
    Stretch,
};

struct AnchorRange {
    Vec2 min{0.5f};
    Vec2 max{0.5f};
};

// The anchor minimum and maximum of a preset, as fractions of the parent's rectangle (0 = left/bottom).
AnchorRange AnchorsOf(AnchorPreset preset);

}  // namespace qv
