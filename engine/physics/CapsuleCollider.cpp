#include "engine/physics/CapsuleCollider.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace qv {

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = _radius;
    s.height = _height;
    s.direction = _direction;
    return s;
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = std::fabs(radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = std::fabs(height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < kX || axis > kZ) {
        Log::Error("capsule direction must be 0 (x), 1 (y) or 2 (z), got " + std::to_string(axis), this);
        return;
    }
    _direction = axis;
    ShapeChanged();
}

}  // namespace qv
