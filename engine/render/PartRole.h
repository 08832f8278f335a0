#pragma once
#include <string_view>

#include "engine/core/MathUtil.h"

namespace qv {
struct Pose;
}

namespace qv::render {

// How an animator's pose moves a part of its model, chosen by the part's name (an object's or a model
// node's): legs ("Leg ...") stride, the left arm ("Arm Left") swings against the legs, and the arm,
// hand or tool that works ("Arm ...", "Hand ...", "Tool ...") swings for work and attacks. A
// four-legged body pairs its front left with its back right leg.
enum class PartRole { None, LegA, LegB, FreeArm, Swing };

inline PartRole RoleOf(std::string_view name) {
    const bool left = name.find("Left") != std::string_view::npos;
    if (name.starts_with("Leg"))
        return left != (name.find("Back") != std::string_view::npos) ? PartRole::LegA : PartRole::LegB;
    if (name.starts_with("Arm") && left) return PartRole::FreeArm;
    if (name.starts_with("Arm") || name.starts_with("Hand") || name.starts_with("Tool"))
        return PartRole::Swing;
    return PartRole::None;
}

// The turn of a part of that role about its own origin, in its own space; `swinging` is false for
// parts whose work swing is applied elsewhere (the outermost swinging part carries the rest).
Quat PartTurn(PartRole role, const Pose& pose, bool withSwing);

}  // namespace qv::render
