/*
 * Maps each preset to a fixed pair of anchor corners: equal minimum and maximum pin the element to
 * a point, while a differing axis spans the parent.
 */
#include "engine/ui/AnchorPreset.h"

namespace qv {

AnchorRange AnchorsOf(AnchorPreset preset) {
    switch (preset) {
        // Custom has no corners of its own here and shares the centre point.
        case AnchorPreset::Custom:
        case AnchorPreset::Center:
            return {{0.5f, 0.5f}, {0.5f, 0.5f}};
        case AnchorPreset::Top:
            return {{0.5f, 1.f}, {0.5f, 1.f}};
        case AnchorPreset::Bottom:
            return {{0.5f, 0.f}, {0.5f, 0.f}};
        case AnchorPreset::Left:
            return {{0.f, 0.5f}, {0.f, 0.5f}};
        case AnchorPreset::Right:
            return {{1.f, 0.5f}, {1.f, 0.5f}};
        case AnchorPreset::TopLeft:
            return {{0.f, 1.f}, {0.f, 1.f}};
        case AnchorPreset::TopRight:
            return {{1.f, 1.f}, {1.f, 1.f}};
        case AnchorPreset::BottomLeft:
            return {{0.f, 0.f}, {0.f, 0.f}};
        case AnchorPreset::BottomRight:
            return {{1.f, 0.f}, {1.f, 0.f}};
        case AnchorPreset::StretchHorizontal:
            return {{0.f, 0.5f}, {1.f, 0.5f}};
        case AnchorPreset::StretchVertical:
            return {{0.5f, 0.f}, {0.5f, 1.f}};
        case AnchorPreset::Stretch:
            return {{0.f, 0.f}, {1.f, 1.f}};
    }
    // Reached only by a value outside the enumerators; AnchorRange's defaults make it the centre
    // too.
    return {};
}

}  // namespace qv
