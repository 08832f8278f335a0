#include "engine/physics/Collider.h"

#include <string>
#include <utility>

#include "engine/core/HandlerScope.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"

namespace qv {
namespace {
// The world the collider is in, or null while it is outside.
PhysicsWorld* WorldOf(const Collider& collider) {
    return collider.InPhysicsWorld() ? PhysicsWorld::Find() : nullptr;
}
}  // namespace

void Collider::Reflect(TypeBuilder<Collider>& b) {
    b.Field("_isTrigger", &Collider::_isTrigger);
    b.Field("_center", &Collider::_center);
    b.Field("_layer", &Collider::_layer);
}

void Collider::OnEnable() {
    ValidateFields();
    if (!InPhysicsWorld()) _worldId = PhysicsWorld::Get().AddCollider(*this);
}

void Collider::ValidateFields() {
    if (_layer >= 0 && _layer <= 31) return;
    Log::Error("collider layer must lie in 0..31, got " + std::to_string(_layer) + "; using 0", this);
    _layer = 0;
}

void Collider::OnDisable() {
    // Out of the world first: exit handlers then see it gone and cannot pair it again.
    if (PhysicsWorld* world = WorldOf(*this)) world->RemoveCollider(std::exchange(_worldId, ColliderId{}));
}

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    PhysicsWorld* world = WorldOf(*this);
    if (!world) return;
    // Its pairs follow other rules now: leave and come back. An exit handler's load or destruction waits
    // until it is back.
    HandlerScope handlers;
    world->RemoveCollider(std::exchange(_worldId, ColliderId{}));
    _worldId = world->AddCollider(*this);
}

void Collider::SetCenter(const Vec3& center) {
    _center = center;
    ShapeChanged();
}

void Collider::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("collider layer must lie in 0..31, got " + std::to_string(layer), this);
        return;
    }
    _layer = layer;
    ShapeChanged();  // queries keep the layer beside the bounds
}

RigidBody* Collider::AttachedRigidBody() const {
    const PhysicsWorld* world = WorldOf(*this);
    return world ? world->AttachedBody(_worldId) : nullptr;
}

void Collider::ShapeChanged() {
    if (PhysicsWorld* world = WorldOf(*this)) world->ColliderChanged(_worldId);
}

}  // namespace qv
