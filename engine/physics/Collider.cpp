#include "engine/physics/Collider.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"

namespace qv {

void Collider::Reflect(TypeBuilder<Collider>& b) {
    b.Field("_isTrigger", &Collider::_isTrigger);
    b.Field("_center", &Collider::_center);
    b.Field("_layer", &Collider::_layer);
}

void Collider::OnEnable() {
    ValidateFields();
    PhysicsWorld::Get().Add(*this);
}

void Collider::ValidateFields() {
    if (_layer >= 0 && _layer <= 31) return;
    Log::Error("collider layer must lie in 0..31, got " + std::to_string(_layer) + "; using 0", this);
    _layer = 0;
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Find(); world && InPhysicsWorld()) world->Remove(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    if (!InPhysicsWorld()) return;
    // Its pairs follow other rules now: leave and come back.
    PhysicsWorld& world = PhysicsWorld::Get();
    world.Remove(*this);
    world.Add(*this);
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
    PhysicsWorld* world = PhysicsWorld::Find();
    return world && InPhysicsWorld() ? world->AttachedBody(*this) : nullptr;
}

void Collider::ShapeChanged() {
    if (InPhysicsWorld()) PhysicsWorld::Get().Changed(*this);
}

}  // namespace qv
