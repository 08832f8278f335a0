// Shapes: a collider's configured volume, scaled by its transform, becomes Bullet's shape (rebuilt only
// when the scaled size changes), the exact world-space volume that triggers and queries test, and the
// bounding sphere that queries scan.
#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/BulletWorld.h"

namespace qv::detail {
namespace {

float MaxOf(float a, float b) {
    return a > b ? a : b;
}

}  // namespace

// Works on its own copy of the shape. The scale must already be non-negative, as UpdateShape
// passes it, or the extents could turn negative.
BulletWorld::ShapeDims BulletWorld::ScaledDims(ColliderShape s, const Vec3& scale) {
    s.size = glm::abs(s.size);  // content may write negative sizes
    s.radius = std::fabs(s.radius);
    s.height = std::fabs(s.height);
    ShapeDims d;
    d.kind = s.kind;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            d.half = 0.5f * s.size * scale;
            break;
        case ColliderShape::Kind::Sphere:
            // A sphere stays round under uneven scale by taking the largest factor: radius 0.5 at
            // scale (1, 3, 2) becomes 1.5.
            d.radius = s.radius * MaxOf(scale.x, MaxOf(scale.y, scale.z));
            break;
        case ColliderShape::Kind::Capsule: {
            const int axis = s.direction;
            d.direction = axis;
            // The two axes across the capsule widen it; for direction 1 these are 2 and 0.
            d.radius = s.radius * MaxOf(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            // The height includes both caps. Height 2 with radius 0.5 leaves a half line of 0.5;
            // height 1 with radius 1 would give -0.5 and is held at 0, which makes it a sphere.
            d.halfLine = std::max(0.f, 0.5f * s.height * scale[axis] - d.radius);
            break;
        }
    }
    return d;
}

std::unique_ptr<btCollisionShape> BulletWorld::MakeBulletShape(const ShapeDims& d) {
    if (d.kind == ColliderShape::Kind::Box) {
        auto box = std::make_unique<btBoxShape>(ToBt(d.half));
        const float smallest = std::min(d.half.x, std::min(d.half.y, d.half.z));
        // Bullet's margin lies inside the box, so a thin box needs a smaller one. With a margin of
        // 0.04, a smallest half extent of 0.05 is below 0.08 and the margin becomes 0.025; the
        // floor keeps it above zero for a flat box.
        if (smallest < 2.f * box->getMargin()) box->setMargin(std::max(smallest * 0.5f, 1e-4f));
        return box;
    }
    if (d.kind == ColliderShape::Kind::Sphere || d.halfLine <= 0.f)
        return std::make_unique<btSphereShape>(std::max(d.radius, 1e-4f));
    // Bullet's capsule height is the distance between the cap centres, without the caps, hence
    // twice the half line.
    if (d.direction == 0) return std::make_unique<btCapsuleShapeX>(d.radius, 2.f * d.halfLine);
    if (d.direction == 2) return std::make_unique<btCapsuleShapeZ>(d.radius, 2.f * d.halfLine);
    return std::make_unique<btCapsuleShape>(d.radius, 2.f * d.halfLine);
}

// Spheres and capsules share the swept form, a segment from a to b with a radius. A sphere's half
// line is 0, so both ends fall on the centre.
WorldShape BulletWorld::PlaceShape(const ShapeDims& d, const Quat& rotation, const Vec3& center) {
    WorldShape w;
    if (d.kind == ColliderShape::Kind::Box) {
        w.kind = WorldShape::Kind::Box;
        w.a = center;
        w.half = d.half;
        w.axes = glm::mat3_cast(rotation);
        return w;
    }
    w.kind = WorldShape::Kind::Swept;
    Vec3 axis{0.f};
    axis[d.direction] = d.halfLine;
    axis = rotation * axis;
    w.a = center - axis;
    w.b = center + axis;
    w.radius = d.radius;
    return w;
}

// Recomputes the world volume from the transform; rebuilds Bullet's shape when the scaled size changed.
void BulletWorld::UpdateShape(int i, const Transform& t) {
    ColliderRecord& rec = Rec(i);
    const Collider& collider = ColliderAt(i);
    const ShapeDims dims = ScaledDims(collider.Shape(), glm::abs(t.LossyScale()));
    if (!(dims == rec.dims) || !rec.shape) {
        rec.dims = dims;
        const bool wasInWorld = rec.inWorld;
        // Read before Detach, so that Attach gets the same body whatever Detach does to the
        // record.
        const int body = rec.body;
        if (wasInWorld) Detach(i);  // pairs hold algorithms made for the old shape
        // The assignment destroys the old shape, so this has to come after the Detach.
        rec.shape = MakeBulletShape(dims);
        if (wasInWorld) Attach(i, body);
    }
    const Vec3 center = t.TransformPoint(collider.Center());
    rec.world = PlaceShape(dims, t.Rotation(), center);
    // Reaches the farthest point from the centre: the corner of a box, 3 for halves (1, 2, 2), or
    // the tip of a capsule's cap.
    const float bounding =
        dims.kind == ColliderShape::Kind::Box ? glm::length(dims.half) : dims.halfLine + dims.radius;
    _columns.SetBounds(static_cast<size_t>(i), center, bounding, 1u << collider.Layer());
}

}  // namespace qv::detail
