#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/PhysicsId.h"
#include "engine/physics/QueryTriggers.h"
#include "engine/physics/RaycastHit.h"

namespace qv {

class Collider;
class RigidBody;

// A borrowed predicate over colliders for queries that may stop early: fn(context, collider) returns true
// to stop at that collider.
struct ColliderVisitor {
    bool (*fn)(void* context, Collider* collider);
    void* context;
    bool operator()(Collider* c) const { return fn(context, c); }
};

// The physics scene of the running engine, created by the first collider or body; Bullet implements it
// (detail::BulletWorld), and this interface keeps Bullet's headers out of everyone else's. Each fixed
// step (after every OnPhysicsStep) it pushes transforms changed by code, simulates, pulls the dynamic
// bodies back into their transforms, finds the touching trigger pairs and delivers their enters and exits.
//
// Colliders and bodies join with Add*, which returns the id they are known by until they leave; calls
// with an id that has left (a stale id) do nothing and read as zero.
class PhysicsWorld : public EngineService {
  public:
    static constexpr ServicePhase kPhases[] = {{FramePhase::FixedSimulate, 0}};

    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running engine's world, created on first use.
    static PhysicsWorld& Get();
    // The running engine's world if it exists (no engine, or not created yet: null).
    static PhysicsWorld* Find();

    void OnPhase(FramePhase phase) override;
    // One simulation step with its contacts; the engine runs it in every fixed step.
    virtual void Step(float seconds) = 0;

    virtual Vec3 Gravity() const = 0;
    virtual void SetGravity(const Vec3& gravity) = 0;

    // Every collider touching the sphere (touching counts; a near miss does not), by id index. Clears
    // out first; returns the count.
    virtual int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                              uint32_t layerMask, QueryTriggers triggers) = 0;
    // The colliders OverlapSphere would list, in its order, until visit returns true: that collider, or
    // null. Its cost follows the colliders visited, not all those touching.
    virtual Collider* FindInSphere(const Vec3& center, float radius, ColliderVisitor visit,
                                   uint32_t layerMask, QueryTriggers triggers) = 0;
    // The nearest collider along the ray within maxDistance.
    virtual bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         uint32_t layerMask, QueryTriggers triggers) = 0;
    // Queries see transforms as they were at their first query in a frame; this refreshes them now.
    virtual void SyncTransforms() = 0;

    virtual size_t ColliderCount() const = 0;
    virtual size_t BodyCount() const = 0;
    // Pairs touching after the last step (trigger pairs only).
    virtual size_t TouchingPairCount() const = 0;
    virtual bool Touching(const Collider& a, const Collider& b) const = 0;

    // Colliders as they enter, change and leave. Removing sends the exits of the collider's trigger
    // pairs at once.
    virtual ColliderId AddCollider(Collider& collider) = 0;
    virtual void RemoveCollider(ColliderId id) = 0;
    virtual void ColliderChanged(ColliderId id) = 0;
    virtual bool Contains(ColliderId id) const = 0;
    // The body the collider moves with, or null when static.
    virtual RigidBody* AttachedBody(ColliderId id) const = 0;

    // Bodies as they enter, change (settings) and leave.
    virtual BodyId AddBody(RigidBody& body) = 0;
    virtual void RemoveBody(BodyId id) = 0;
    virtual void BodyChanged(BodyId id) = 0;
    virtual bool Contains(BodyId id) const = 0;
    virtual Vec3 Velocity(BodyId id) const = 0;
    virtual void SetVelocity(BodyId id, const Vec3& velocity) = 0;
    virtual Vec3 AngularVelocity(BodyId id) const = 0;
    virtual void SetAngularVelocity(BodyId id, const Vec3& velocity) = 0;

  protected:
    PhysicsWorld();
};

}  // namespace qv
