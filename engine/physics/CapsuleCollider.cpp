/*
 * Describes a capsule to the physics world and keeps its axis within 0 to 2. Content can write the
 * fields directly, so they are checked when the collider is enabled, while the setters check or
 * correct their own input and then report the change.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& b) {
    b.Base<Collider>();
    b.Field("_radius", &CapsuleCollider::_radius);
    b.Field("_height", &CapsuleCollider::_height);
    b.Field("_direction", &CapsuleCollider::_direction);
}

// Runs from Collider::OnEnable before the collider joins the world, so the world never receives a
// bad axis from content.
void CapsuleCollider::ValidateFields() {
    Collider::ValidateFields();
    if (_direction >= kX && _direction <= kZ) return;
    Log::Error(
        "capsule direction must be 0 (x), 1 (y) or 2 (z), got " + std::to_string(_direction) + "; using 1",
        this);
    _direction = kY;
}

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
    // Unlike the repair of content, a bad axis here leaves the current one in place: 3 is logged
    // and ignored.
    if (axis < kX || axis > kZ) {
        Log::Error("capsule direction must be 0 (x), 1 (y) or 2 (z), got " + std::to_string(axis), this);
        return;
    }
    _direction = axis;
    ShapeChanged();
}

}  // namespace qv
