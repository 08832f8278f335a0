/*
 * Decides whether two world-space volumes touch, either by comparing squared distances, which
 * avoids square roots, or by looking for a separating axis. Overlaps picks the test from the two
 * kinds: two boxes use the axis test, a swept shape against a box measures its segment in the
 * box's own frame, and two swept shapes measure segment to segment, with the radii compared
 * afterwards. Box axes have to be orthonormal, since their transpose stands in for the inverse.
 */
#include "engine/physics/detail/Overlap.h"

#include <algorithm>
#include <cmath>

namespace qv::detail {
namespace {

constexpr float kTiny = 1e-12f;

float Dot(const Vec3& a, const Vec3& b) {
    return glm::dot(a, b);
}

// f(t) = sum over axes of (max(0, |p + t d| - h))^2 is convex and piecewise quadratic in t; its pieces
// change where a coordinate crosses a face plane, so minimising each piece exactly gives the minimum.
float MinDistanceOnPieces(const Vec3& p, const Vec3& d, const Vec3& h) {
    // Room for 0, 1 and two face crossings on each of three axes.
    float cuts[8];
    int count = 0;
    cuts[count++] = 0.f;
    cuts[count++] = 1.f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) <= kTiny) continue;
        for (float face : {h[i], -h[i]}) {
            const float t = (face - p[i]) / d[i];
            if (t > 0.f && t < 1.f) cuts[count++] = t;
        }
    }
    std::sort(cuts, cuts + count);
    float best = INFINITY;
    for (int k = 0; k + 1 < count; ++k) {
        const float t0 = cuts[k], t1 = cuts[k + 1];
        // No face is crossed inside a piece, so the midpoint tells for the whole piece which side
        // each axis is on.
        const float mid = 0.5f * (t0 + t1);
        float qa = 0, qb = 0, qc = 0;
        for (int i = 0; i < 3; ++i) {
            const float x = p[i] + mid * d[i];
            if (x >= -h[i] && x <= h[i]) continue;
            const float o = p[i] - (x > h[i] ? h[i] : -h[i]);
            qa += d[i] * d[i];
            qb += 2.f * o * d[i];
            qc += o * o;
        }
        // Takes the vertex, clamped to the piece, or the lower end when there is no curvature.
        // With p.x = 3, d.x = -1, h.x = 1 and the other axes inside, qa, qb, qc are 1, -4, 4; the
        // vertex at 2 clamps to 1, giving a squared distance of 1.
        float t = qa > kTiny ? std::clamp(-qb / (2.f * qa), t0, t1) : (qb > 0 ? t0 : t1);
        best = std::min(best, std::max(0.f, (qa * t + qb) * t + qc));
    }
    return best;
}

}  // namespace

float SegmentSegmentDistanceSquared(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1) {
    const Vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    float s = 0, t = 0;
    if (a <= kTiny && e <= kTiny) return Dot(r, r);
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        const float c = Dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            const float b = Dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel segments have no single closest pair, so s starts at 0 and the steps below
            // correct it. For (0,0)-(4,0) and (2,3)-(6,3), t comes out as -0.5 and is clamped to
            // 0, then s becomes 0.5, giving a squared gap of 9.
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            if (t < 0.f) {
                t = 0.f;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1.f) {
                t = 1.f;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    const Vec3 gap = (p0 + d1 * s) - (q0 + d2 * t);
    return Dot(gap, gap);
}

float SegmentBoxDistanceSquared(const Vec3& p0, const Vec3& p1, const WorldShape& box) {
    const glm::mat3 toLocal = glm::transpose(box.axes);
    const Vec3 p = toLocal * (p0 - box.a);
    const Vec3 d = toLocal * (p1 - p0);
    return MinDistanceOnPieces(p, d, box.half);
}

// Tries 15 axes, three from each box and nine edge cross products; a gap along one proves the
// boxes apart. Aligned boxes of half extent 1 with centres 3 apart along an axis are separate as 3
// > 1 + 1.
bool BoxesOverlap(const WorldShape& x, const WorldShape& y) {
    float r[3][3], ar[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Dot(x.axes[i], y.axes[j]);
            ar[i][j] = std::fabs(r[i][j]) + 1e-6f;  // parallel edges give a null cross axis
        }
    }
    const Vec3 gap = y.a - x.a;
    const float t[3] = {Dot(gap, x.axes[0]), Dot(gap, x.axes[1]), Dot(gap, x.axes[2])};
    const Vec3& ea = x.half;
    const Vec3& eb = y.half;
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * ar[i][0] + eb[1] * ar[i][1] + eb[2] * ar[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * ar[0][j] + ea[1] * ar[1][j] + ea[2] * ar[2][j];
        const float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(dist) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * ar[i2][j] + ea[i2] * ar[i1][j];
            const float rb = eb[j1] * ar[i][j2] + eb[j2] * ar[i][j1];
            // The cross axis is not normalised; both sides of the comparison carry the same scale,
            // so the result does not change.
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool SphereOverlaps(const WorldShape& shape, const Vec3& center, float radius) {
    if (shape.kind == WorldShape::Kind::Box) {
        const Vec3 local = glm::transpose(shape.axes) * (center - shape.a);
        const Vec3 outside = glm::max(glm::abs(local) - shape.half, Vec3(0.f));
        return Dot(outside, outside) <= radius * radius;
    }
    const Vec3 d = shape.b - shape.a;
    const float len2 = Dot(d, d);
    // A sphere's segment has no length, and taking t = 0 avoids dividing by zero.
    const float t = len2 > kTiny ? std::clamp(Dot(center - shape.a, d) / len2, 0.f, 1.f) : 0.f;
    const Vec3 gap = center - (shape.a + d * t);
    const float reach = radius + shape.radius;
    return Dot(gap, gap) <= reach * reach;
}

bool Overlaps(const WorldShape& x, const WorldShape& y) {
    using K = WorldShape::Kind;
    if (x.kind == K::Box && y.kind == K::Box) return BoxesOverlap(x, y);
    if (x.kind == K::Box) return SegmentBoxDistanceSquared(y.a, y.b, x) <= y.radius * y.radius;
    if (y.kind == K::Box) return SegmentBoxDistanceSquared(x.a, x.b, y) <= x.radius * x.radius;
    const float reach = x.radius + y.radius;
    return SegmentSegmentDistanceSquared(x.a, x.b, y.a, y.b) <= reach * reach;
}

}  // namespace qv::detail
