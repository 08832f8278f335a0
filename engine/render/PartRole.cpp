/*
 * Turns a pose's angles into one rotation for a part, chosen by its role. Strides, idling and
 * carrying all turn about x, and a working part can add the pose's swing on top. Without the
 * animation code every role gets no turn.
 */
#include "engine/render/PartRole.h"

#if QV_RENDER_HAS_ANIM
#include "engine/anim/Pose.h"
#endif

namespace qv::render {

#if QV_RENDER_HAS_ANIM
Quat PartTurn(PartRole role, const Pose& pose, bool withSwing) {
    const Vec3 x(1.f, 0.f, 0.f);
    // About x, a negative angle brings a hanging limb forward.
    const float carry = -30.f * pose.carryBlend;
    switch (role) {
        case PartRole::LegA:
            return glm::angleAxis(glm::radians(pose.strideDegrees), x);
        case PartRole::LegB:
            return glm::angleAxis(glm::radians(-pose.strideDegrees), x);
        // Stride fades out as carrying blends in: at a stride of 30 degrees and no idle turn, the
        // arm is at -24 with carryBlend 0 and at -30 with carryBlend 1.
        case PartRole::FreeArm:
            return glm::angleAxis(
                glm::radians(-0.8f * pose.strideDegrees * (1.f - pose.carryBlend) + pose.idleDegrees + carry),
                x);
        case PartRole::Swing: {
            const float free = std::abs(pose.swingDegrees) < 1e-3f ? 1.f : 0.f;  // no stride while working
            const Quat arm =
                glm::angleAxis(glm::radians(free * (0.8f * pose.strideDegrees * (1.f - pose.carryBlend) -
                                                    pose.idleDegrees + carry)),
                               x);
            // The right-hand turn applies first, and while a swing is on, arm is the identity.
            return withSwing ? pose.SwingRotation() * arm : arm;
        }
        case PartRole::None:
            break;
    }
    return Quat(1.f, 0.f, 0.f, 0.f);
}
#else
Quat PartTurn(PartRole, const Pose&, bool) {
    return Quat(1.f, 0.f, 0.f, 0.f);
}
#endif

}  // namespace qv::render
