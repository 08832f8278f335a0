#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletScene.h"
#include "engine/physics/detail/ContactTracker.h"

namespace qv {
namespace {
btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
}  // namespace

struct PhysicsWorld::Impl {
    detail::BulletScene scene;
    detail::ContactTracker tracker;
    uint64_t syncedFrame = ~uint64_t{0};

    // Queries see code-moved transforms from the first query of each frame on.
    void SyncForQuery() {
        const uint64_t frame = Engine::HasInstance() ? Time::FrameCount() : 0;
        if (!scene.Stale() && frame == syncedFrame) return;
        scene.PushTransforms();
        scene.ClearStale();
        syncedFrame = frame;
    }
};

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Instance().Service<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Find() {
    return Engine::HasInstance() ? Engine::Instance().FindService<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::OnPhase(FramePhase phase) {
    if (phase == FramePhase::FixedSimulate) Step(Time::FixedDeltaTime());
}

void PhysicsWorld::Step(float seconds) {
    _impl->scene.Simulate(seconds);
    _impl->tracker.BeginStep();
    _impl->scene.FindTouching(_impl->tracker);
    _impl->tracker.EndStep();
    _impl->tracker.Dispatch();
}

Vec3 PhysicsWorld::Gravity() const {
    return _impl->scene.Gravity();
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    _impl->scene.SetGravity(gravity);
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                                uint32_t layerMask, QueryTriggers triggers) {
    _impl->SyncForQuery();
    _impl->scene.OverlapSphere(center, radius, out, layerMask, triggers);
    return static_cast<int>(out.size());
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggers triggers) {
    _impl->SyncForQuery();
    return _impl->scene.Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

void PhysicsWorld::SyncTransforms() {
    _impl->scene.PushTransforms();
    _impl->scene.ClearStale();
}

size_t PhysicsWorld::ColliderCount() const {
    return _impl->scene.ColliderCount();
}
size_t PhysicsWorld::BodyCount() const {
    return _impl->scene.BodyCount();
}
size_t PhysicsWorld::TouchingPairCount() const {
    return _impl->tracker.TouchingCount();
}

bool PhysicsWorld::Touching(const Collider& a, const Collider& b) const {
    return _impl->tracker.Touching(a.Id(), b.Id());
}

void PhysicsWorld::Add(Collider& collider) {
    if (!collider.InPhysicsWorld()) _impl->scene.AddCollider(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (!collider.InPhysicsWorld()) return;
    // Out of the world first: exit handlers then see it gone and cannot pair it again.
    _impl->scene.RemoveCollider(collider);
    _impl->tracker.RemoveCollider(collider.Id());
}

void PhysicsWorld::Changed(Collider& collider) {
    _impl->scene.ColliderChanged(collider);
}

void PhysicsWorld::Add(RigidBody& body) {
    if (!body.InPhysicsWorld()) _impl->scene.AddBody(body);
}

void PhysicsWorld::Remove(RigidBody& body) {
    _impl->scene.RemoveBody(body);
}

void PhysicsWorld::Changed(RigidBody& body) {
    _impl->scene.BodyChanged(body);
}

Vec3 PhysicsWorld::Velocity(const RigidBody& body) const {
    return FromBt(_impl->scene.Rigid(body).getLinearVelocity());
}

void PhysicsWorld::SetVelocity(RigidBody& body, const Vec3& velocity) {
    _impl->scene.Rigid(body).setLinearVelocity(ToBt(velocity));
}

Vec3 PhysicsWorld::AngularVelocity(const RigidBody& body) const {
    return FromBt(_impl->scene.Rigid(body).getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(RigidBody& body, const Vec3& velocity) {
    _impl->scene.Rigid(body).setAngularVelocity(ToBt(velocity));
}

RigidBody* PhysicsWorld::AttachedBody(const Collider& collider) const {
    return _impl->scene.AttachedBody(collider);
}

}  // namespace qv
