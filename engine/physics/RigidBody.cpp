#include "engine/physics/RigidBody.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"

namespace qv {

void RigidBody::Reflect(TypeBuilder<RigidBody>& b) {
    b.Field("_mass", &RigidBody::_mass);
    b.Field("_useGravity", &RigidBody::_useGravity);
    b.Field("_freezeRotation", &RigidBody::_freezeRotation);
    b.Field("_isKinematic", &RigidBody::_isKinematic);
    b.Field("_friction", &RigidBody::_friction);
}

void RigidBody::OnEnable() {
    if (!(_mass > 0.f)) {
        Log::Error("rigid body mass must be positive, got " + std::to_string(_mass) + "; using 1", this);
        _mass = 1.f;
    }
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

QV_REGISTER_COMPONENT(qv::RigidBody)
