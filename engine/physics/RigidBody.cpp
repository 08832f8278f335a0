#include "engine/physics/RigidBody.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace qv {

void RigidBody::OnEnable() {
    PhysicsWorld::Get().Add(*this);
}

void RigidBody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Find(); world && InPhysicsWorld()) world->Remove(*this);
}

Vec3 RigidBody::Velocity() const {
    return InPhysicsWorld() ? PhysicsWorld::Get().Velocity(*this) : _velocity;
}

void RigidBody::SetVelocity(const Vec3& velocity) {
    _velocity = velocity;
    if (InPhysicsWorld()) PhysicsWorld::Get().SetVelocity(*this, velocity);
}

Vec3 RigidBody::AngularVelocity() const {
    return InPhysicsWorld() ? PhysicsWorld::Get().AngularVelocity(*this) : _angularVelocity;
}

void RigidBody::SetAngularVelocity(const Vec3& velocity) {
    _angularVelocity = velocity;
    if (InPhysicsWorld()) PhysicsWorld::Get().SetAngularVelocity(*this, velocity);
}

void RigidBody::SetUseGravity(bool use) {
    _useGravity = use;
    SettingsChanged();
}

void RigidBody::SetFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    SettingsChanged();
}

void RigidBody::SetIsKinematic(bool kinematic) {
    _isKinematic = kinematic;
    SettingsChanged();
}

void RigidBody::SetMass(float mass) {
    if (!(mass > 0.f)) {
        Log::Error("rigid body mass must be positive, got " + std::to_string(mass), this);
        return;
    }
    _mass = mass;
    SettingsChanged();
}

void RigidBody::SetFriction(float friction) {
    _friction = friction < 0.f ? 0.f : friction;
    SettingsChanged();
}

void RigidBody::SettingsChanged() {
    if (InPhysicsWorld()) PhysicsWorld::Get().Changed(*this);
}

}  // namespace qv
