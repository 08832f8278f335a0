#pragma once
#include "engine/physics/detail/WorldShape.h"

namespace qv::detail {

// Exact overlap tests; touching counts as overlapping.
bool Overlaps(const WorldShape& x, const WorldShape& y);
float SegmentSegmentDistanceSquared(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1);
// Squared distance from a segment to a box (zero when they intersect).
float SegmentBoxDistanceSquared(const Vec3& p0, const Vec3& p1, const WorldShape& box);
bool BoxesOverlap(const WorldShape& x, const WorldShape& y);
// The common query: a sphere against one shape.
bool SphereOverlaps(const WorldShape& shape, const Vec3& center, float radius);

}  // namespace qv::detail
