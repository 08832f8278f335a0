#include "engine/ui/TextAlignment.h"

#include "engine/core/Reflection.h"

namespace qv {

Vec2 AlignmentFractions(TextAlignment alignment) {
    const int i = static_cast<int>(alignment);
    const float x = static_cast<float>(i % 3) * 0.5f;
    const float y = 1.f - static_cast<float>(i / 3) * 0.5f;
    return {x, y};
}

}  // namespace qv

QV_REGISTER_ENUM(qv::TextAlignment, {"UpperLeft", qv::TextAlignment::UpperLeft},
                 {"UpperCenter", qv::TextAlignment::UpperCenter},
                 {"UpperRight", qv::TextAlignment::UpperRight}, {"MiddleLeft", qv::TextAlignment::MiddleLeft},
                 {"MiddleCenter", qv::TextAlignment::MiddleCenter},
                 {"MiddleRight", qv::TextAlignment::MiddleRight}, {"LowerLeft", qv::TextAlignment::LowerLeft},
                 {"LowerCenter", qv::TextAlignment::LowerCenter},
                 {"LowerRight", qv::TextAlignment::LowerRight})
