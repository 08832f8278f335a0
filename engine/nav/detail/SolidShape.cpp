/*
 * Finds where a vertical line enters and leaves a convex solid, and how level the surface is where
 * it leaves. A box is clipped slab by slab; a swept segment merges the spans of its two end
 * spheres and of the cylinder between them. The line is written as (x, t, z), so t is world height
 * and results need no conversion. The factories make extents and radius non-negative, which the
 * bounds and the clipping rely on.
 */
#include "engine/nav/detail/SolidShape.h"

#include <algorithm>
#include <cmath>

namespace qv::detail {
namespace {

// Lengths and slopes up to this count as zero, which keeps the divisions below from blowing up.
constexpr float kParallel = 1e-6f;

struct Span {
    float bottom, top, topNormalY;
};

// The line (x, t, z) through a sphere.
bool SphereSpan(const Vec3& c, float r, float x, float z, Span& s) {
    const float dx = x - c.x, dz = z - c.z;
    const float h = r * r - dx * dx - dz * dz;
    if (h < 0.f || r <= 0.f) return false;
    const float root = std::sqrt(h);
    s = {c.y - root, c.y + root, root / r};
    return true;
}

// The line (x, t, z) through the cylinder around the segment a-b, between its end planes.
bool CylinderSpan(const Vec3& a, const Vec3& b, float r, float x, float z, Span& s) {
    const Vec3 axis = b - a;
    const float length = glm::length(axis);
    if (length <= kParallel || r <= 0.f) return false;
    const Vec3 w = axis / length;
    const Vec3 m = Vec3(x, 0.f, z) - a;  // line point at t = 0, relative to a
    const Vec3 u = math::kUp;
    // Only the parts across the axis count for the distance to it: |mPerp + t * uPerp| = r gives
    // the quadratic with qa, qb and qc.
    const Vec3 mPerp = m - glm::dot(m, w) * w;
    const Vec3 uPerp = u - glm::dot(u, w) * w;
    const float qa = glm::dot(uPerp, uPerp);
    const float qb = 2.f * glm::dot(mPerp, uPerp);
    const float qc = glm::dot(mPerp, mPerp) - r * r;
    float t0 = 0.f, t1 = 0.f;
    if (qa <= kParallel) return false;  // a vertical cylinder adds nothing to its two caps' spheres
    const float disc = qb * qb - 4.f * qa * qc;
    if (disc < 0.f) return false;
    const float root = std::sqrt(disc);
    t0 = (-qb - root) / (2.f * qa);
    t1 = (-qb + root) / (2.f * qa);
    // Along the axis the line runs linearly: keep the part between the end planes.
    const float s0 = glm::dot(m, w), ds = glm::dot(u, w);
    // With a level axis the whole line lies at one place along it, so it is between the end planes
    // or not at all.
    if (std::fabs(ds) <= kParallel) {
        if (s0 < 0.f || s0 > length) return false;
    } else {
        // With s0 = 2, ds = 0.5 and length 10, the planes are met at t = -4 and t = 16.
        float e0 = (0.f - s0) / ds, e1 = (length - s0) / ds;
        if (e0 > e1) std::swap(e0, e1);
        t0 = std::max(t0, e0);
        t1 = std::min(t1, e1);
    }
    if (t0 > t1) return false;
    // Where an end plane cut the span, this point is inside the cylinder. The sphere at that end
    // reaches at least as high there, rounding aside, so its normal is the one Merge keeps.
    const Vec3 topPoint = m + t1 * u;
    const Vec3 normal = topPoint - glm::dot(topPoint, w) * w;
    s = {t0, t1, normal.y / r};
    return true;
}

// The solid is convex, so its parts' spans join without a gap. The highest top brings its normal
// along; on a tie the part merged first keeps it.
void Merge(Span& into, bool& any, const Span& s) {
    if (!any) {
        into = s;
        any = true;
        return;
    }
    into.bottom = std::min(into.bottom, s.bottom);
    if (s.top > into.top) {
        into.top = s.top;
        into.topNormalY = s.topNormalY;
    }
}

}  // namespace

SolidShape SolidShape::Box(const Vec3& center, const Vec3& half, const glm::mat3& axes) {
    SolidShape s;
    s.kind = Kind::Box;
    s.center = center;
    s.half = glm::abs(half);
    s.axes = axes;
    return s;
}

SolidShape SolidShape::Swept(const Vec3& a, const Vec3& b, float radius) {
    SolidShape s;
    s.kind = Kind::Swept;
    s.a = a;
    s.b = b;
    s.radius = std::fabs(radius);
    return s;
}

void SolidShape::Bounds(Vec3& min, Vec3& max) const {
    if (kind == Kind::Box) {
        // Adds up how far each half axis reaches along the world axes: a unit half box turned 45
        // degrees about y reaches about 1.41 in x and z.
        const Vec3 extent =
            glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
        min = center - extent;
        max = center + extent;
        return;
    }
    min = glm::min(a, b) - Vec3(radius);
    max = glm::max(a, b) + Vec3(radius);
}

bool SolidShape::VerticalSpan(float x, float z, float& bottom, float& top, float& topNormalY) const {
    if (kind == Kind::Swept) {
        Span s{}, part{};
        bool any = false;
        if (SphereSpan(a, radius, x, z, part)) Merge(s, any, part);
        if (SphereSpan(b, radius, x, z, part)) Merge(s, any, part);
        if (CylinderSpan(a, b, radius, x, z, part)) Merge(s, any, part);
        if (!any) return false;
        bottom = s.bottom;
        top = s.top;
        topNormalY = s.topNormalY;
        return true;
    }
    // The line in the box's frame: origin o + t * d, clipped by the three slabs.
    const Vec3 rel = Vec3(x, 0.f, z) - center;
    float t0 = -INFINITY, t1 = INFINITY, exitNormalY = 1.f;
    for (int i = 0; i < 3; ++i) {
        const float o = glm::dot(axes[i], rel);
        const float d = axes[i].y;
        // The line runs parallel to these two faces, so it is between them over its whole length
        // or misses the box.
        if (std::fabs(d) <= kParallel) {
            if (std::fabs(o) > half[i]) return false;
            continue;
        }
        // A level box centred at height 2 with half height 1 has o = -2 and d = 1 for its y axis,
        // which gives heights 1 to 3.
        float e0 = (-half[i] - o) / d, e1 = (half[i] - o) / d;
        if (e0 > e1) std::swap(e0, e1);
        t0 = std::max(t0, e0);
        // The slab left first holds the top face; a box tilted by 30 degrees gives about 0.87
        // there.
        if (e1 < t1) {
            t1 = e1;
            exitNormalY = std::fabs(d);
        }
    }
    if (t0 > t1) return false;
    bottom = t0;
    top = t1;
    topNormalY = exitNormalY;
    return true;
}

}  // namespace qv::detail
