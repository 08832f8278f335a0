#include "engine/ui/AnchorPreset.h"

#include "engine/core/Reflection.h"

namespace qv {

AnchorRange AnchorsOf(AnchorPreset preset) {
    switch (preset) {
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
    return {};
}

}  // namespace qv

QV_REGISTER_ENUM(qv::AnchorPreset, {"Custom", qv::AnchorPreset::Custom}, {"Center", qv::AnchorPreset::Center},
                 {"Top", qv::AnchorPreset::Top}, {"Bottom", qv::AnchorPreset::Bottom},
                 {"Left", qv::AnchorPreset::Left}, {"Right", qv::AnchorPreset::Right},
                 {"TopLeft", qv::AnchorPreset::TopLeft}, {"TopRight", qv::AnchorPreset::TopRight},
                 {"BottomLeft", qv::AnchorPreset::BottomLeft}, {"BottomRight", qv::AnchorPreset::BottomRight},
                 {"StretchHorizontal", qv::AnchorPreset::StretchHorizontal},
                 {"StretchVertical", qv::AnchorPreset::StretchVertical},
                 {"Stretch", qv::AnchorPreset::Stretch})
