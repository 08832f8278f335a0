#include "engine/physics/BoxCollider.h"

namespace qv {

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = _size;
    return s;
}

void BoxCollider::SetSize(const Vec3& size) {
    _size = glm::abs(size);
    ShapeChanged();
}

}  // namespace qv
