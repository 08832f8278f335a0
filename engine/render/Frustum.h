#pragma once
#include <array>

#include "engine/core/MathUtil.h"

namespace qv::render {

// The six planes of a view and projection, for leaving out what lies wholly outside the picture.
class Frustum {
  public:
    void Set(const Mat4& viewProjection) {
        const Mat4 m = glm::transpose(viewProjection);
        _planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
        for (Vec4& p : _planes) {
            const float length = glm::length(Vec3(p));
            if (length > 0) p /= length;
        }
    }
    bool SphereVisible(const Vec3& centre, float radius) const {
        for (const Vec4& p : _planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
    bool BoxVisible(const Vec3& min, const Vec3& max) const {
        for (const Vec4& p : _planes) {
            // The corner furthest along the plane's normal.
            const Vec3 far(p.x >= 0 ? max.x : min.x, p.y >= 0 ? max.y : min.y, p.z >= 0 ? max.z : min.z);
            if (glm::dot(Vec3(p), far) + p.w < 0) return false;
        }
        return true;
    }

  private:
    std::array<Vec4, 6> _planes{};
};

}  // namespace qv::render
