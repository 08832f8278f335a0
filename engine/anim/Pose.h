#pragma once
#include "engine/core/MathUtil.h"

namespace qv {

// What the renderer applies to a model on top of its transform: a bob, a lean, a limb or tool swing
// and a fall to the ground, all driven by animator parameters.
struct Pose {
    Vec3 bodyOffset{0.f};    // local offset of the body (walking bob)
    float leanDegrees = 0;   // forward lean about the local x axis
    float swingDegrees = 0;  // arm or tool swing (work, attack), about swingAxis
    Vec3 swingAxis{1.f, 0.f, 0.f};
    float deathBlend = 0;     // 0 standing, 1 lying on the back
    float strideDegrees = 0;  // legs and free arms swing forward and back while walking
    float idleDegrees = 0;    // a slow sway of the arms while standing
    float carryBlend = 0;     // 0 arms free, 1 arms up holding the load's straps

    // The body's local rotation: lean forward, or fall backwards as the death blend grows.
    Quat BodyRotation() const { return math::FromEuler(Vec3(leanDegrees - 90.f * deathBlend, 0.f, 0.f)); }
    // The swinging parts' turn, in their own space.
    Quat SwingRotation() const;
};

}  // namespace qv
