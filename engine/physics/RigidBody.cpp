/*
 * Keeps a body's settings and velocities and mirrors them into the physics world while the body is
 * enabled. Inside the world the velocities are read from there; outside, the copies held here
 * stand in, and they carry the motion over a disable and enable. Setting changes are stored first
 * and then announced, so that the world can read them back from the body.
 */
#include "engine/physics/RigidBody.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"

namespace qv {
namespace {
// The world the body is in, or null while it is outside.
PhysicsWorld* WorldOf(const RigidBody& body) {
    return body.InPhysicsWorld() ? PhysicsWorld::Find() : nullptr;
}
}  // namespace

void RigidBody::Reflect(TypeBuilder<RigidBody>& b) {
    b.Field("_mass", &RigidBody::_mass);
    b.Field("_useGravity", &RigidBody::_useGravity);
    b.Field("_freezeRotation", &RigidBody::_freezeRotation);
    b.Field("_isKinematic", &RigidBody::_isKinematic);
    b.Field("_friction", &RigidBody::_friction);
}

void RigidBody::OnEnable() {
    // Written as a negation so that NaN fails too; content can set the mass without passing
    // through SetMass.
    if (!(_mass > 0.f)) {
        Log::Error("rigid body mass must be positive, got " + std::to_string(_mass) + "; using 1", this);
        _mass = 1.f;
    }
    // A second enable must not add the body twice.
    if (InPhysicsWorld()) return;
    PhysicsWorld& world = PhysicsWorld::Get();
    _worldId = world.AddBody(*this);
    // Restores the motion saved by OnDisable, or set while the body was outside.
    world.SetVelocity(_worldId, _velocity);
    world.SetAngularVelocity(_worldId, _angularVelocity);
}

void RigidBody::OnDisable() {
    PhysicsWorld* world = WorldOf(*this);
    if (!world) return;
    // The velocities wait here for the next time the body enters the world.
    _velocity = world->Velocity(_worldId);
    _angularVelocity = world->AngularVelocity(_worldId);
    // Comes after the reads above, since an id that has left reads as zero. The exchange clears
    // _worldId before RemoveBody runs, so the body already counts as outside during the removal.
    world->RemoveBody(std::exchange(_worldId, BodyId{}));
}

Vec3 RigidBody::Velocity() const {
    const PhysicsWorld* world = WorldOf(*this);
    return world ? world->Velocity(_worldId) : _velocity;
}

void RigidBody::SetVelocity(const Vec3& velocity) {
    // Stored even while in the world, where OnDisable later overwrites it with the simulated
    // value.
    _velocity = velocity;
    if (PhysicsWorld* world = WorldOf(*this)) world->SetVelocity(_worldId, velocity);
}

Vec3 RigidBody::AngularVelocity() const {
    const PhysicsWorld* world = WorldOf(*this);
    return world ? world->AngularVelocity(_worldId) : _angularVelocity;
}

void RigidBody::SetAngularVelocity(const Vec3& velocity) {
    _angularVelocity = velocity;
    if (PhysicsWorld* world = WorldOf(*this)) world->SetAngularVelocity(_worldId, velocity);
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
    // Zero, negative and NaN masses are refused and the old mass stays, whereas OnEnable falls
    // back to 1.
    if (!(mass > 0.f)) {
        Log::Error("rigid body mass must be positive, got " + std::to_string(mass), this);
        return;
    }
    _mass = mass;
    SettingsChanged();
}

void RigidBody::SetFriction(float friction) {
    // Negative friction becomes 0, without a log entry.
    _friction = friction < 0.f ? 0.f : friction;
    SettingsChanged();
}

// Outside the world this does nothing; the stored settings wait for AddBody.
void RigidBody::SettingsChanged() {
    if (PhysicsWorld* world = WorldOf(*this)) world->BodyChanged(_worldId);
}

}  // namespace qv
