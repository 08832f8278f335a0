#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace qv {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

// The smallest positive float: "near zero" scale that still inverts.
inline constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

// Euler angles in degrees, composed as yaw(y) * pitch(x) * roll(z).
Quat FromEuler(const Vec3& degrees);
// Inverse of FromEuler; each angle in [0, 360).
Vec3 ToEuler(const Quat& q);
// Rotation whose forward axis points along direction, with up as the hint.
Quat LookRotation(const Vec3& direction, const Vec3& up = kUp);
float Repeat(float t, float length);
float DeltaAngle(float from, float to);
bool Approximately(float a, float b, float tolerance = 1e-5f);

// Money and counts are 32-bit: sums stop at the limits instead of wrapping round to the other sign.
inline constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}
inline constexpr int32_t SaturatingSub(int32_t a, int32_t b) {
    const int64_t difference = static_cast<int64_t>(a) - b;
    return static_cast<int32_t>(std::clamp<int64_t>(difference, INT32_MIN, INT32_MAX));
}

}  // namespace math
}  // namespace qv
