/*
 * Hands the box's size to the physics world as a shape and reports each change made through the
 * setter.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/TypeRegistry.h"

namespace qv {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& b) {
    b.Base<Collider>();
    b.Field("_size", &BoxCollider::_size);
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = _size;
    return s;
}

void BoxCollider::SetSize(const Vec3& size) {
    // Drops signs: (-2, 1, 3) is stored as (2, 1, 3).
    _size = glm::abs(size);
    ShapeChanged();
}

}  // namespace qv
