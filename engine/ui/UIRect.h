#pragma once
#include "engine/core/MathUtil.h"

namespace qv {

// An axis-aligned rectangle: in an element's local space, or in screen pixels from the bottom-left.
struct UIRect {
    Vec2 min{0.f};
    Vec2 max{0.f};

    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return 0.5f * (min + max); }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool Empty() const { return max.x <= min.x || max.y <= min.y; }
    friend bool operator==(const UIRect&, const UIRect&) = default;
};

}  // namespace qv
