/*
 * Describes a sphere by its unscaled radius and reports a shape change after the radius is set.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"

namespace qv {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& b) {
    b.Base<Collider>();
    b.Field("_radius", &SphereCollider::_radius);
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = _radius;
    return s;
}

void SphereCollider::SetRadius(float radius) {
    // A radius of -2 is stored as 2.
    _radius = std::fabs(radius);
    ShapeChanged();
}

}  // namespace qv
