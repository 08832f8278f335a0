#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace qv {

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = _radius;
    return s;
}

void SphereCollider::SetRadius(float radius) {
    _radius = std::fabs(radius);
    ShapeChanged();
}

}  // namespace qv
