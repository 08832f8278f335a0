/*
 * Converts between Euler degrees, quaternions and look directions, with forward on +Z and up on
 * +Y; ToEuler and DeltaAngle both rely on Repeat to wrap angles.
 */
#include "engine/core/MathUtil.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <cmath>
#include <glm/gtx/euler_angles.hpp>

namespace qv::math {

Quat FromEuler(const Vec3& d) {
    const Vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}

Vec3 ToEuler(const Quat& q) {
    float yaw = 0, pitch = 0, roll = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), yaw, pitch, roll);
    Vec3 deg = glm::degrees(Vec3(pitch, yaw, roll));
    for (int i = 0; i < 3; ++i) {
        deg[i] = Repeat(deg[i], 360.f);
        // Rounding can bring a tiny negative angle out of Repeat as 360 itself, so values this
        // close snap to 0.
        if (deg[i] >= 360.f - 1e-4f) deg[i] = 0.f;
    }
    return deg;
}

Quat LookRotation(const Vec3& direction, const Vec3& up) {
    if (glm::dot(direction, direction) < 1e-12f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(direction);
    Vec3 r = glm::cross(up, f);
    // When up is parallel to f the cross product vanishes; world up replaces it, or forward if f
    // is itself nearly vertical.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kForward, f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float Repeat(float t, float length) {
    float r = t - std::floor(t / length) * length;
    return r < 0 ? r + length : r;
}

// The result lies in (-180, 180]: from 350 to 10 gives 20, while from 10 to 350 wraps to 340 and
// gives -20.
float DeltaAngle(float from, float to) {
    float d = Repeat(to - from, 360.f);
    return d > 180.f ? d - 360.f : d;
}

bool Approximately(float a, float b, float tolerance) {
    return std::abs(a - b) <= tolerance;
}

}  // namespace qv::math
