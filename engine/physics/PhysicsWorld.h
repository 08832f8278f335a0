#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/QueryTriggers.h"
#include "engine/physics/RaycastHit.h"

namespace qv {

class Collider;
class RigidBody;

// The physics scene of the running engine, created by the first collider or body. Each fixed step
// (after every OnPhysicsStep) it pushes transforms changed by code, simulates, pulls the dynamic bodies
// back into their transforms, finds the touching trigger pairs and delivers their enters and exits.
class PhysicsWorld final : public EngineService {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The running engine's world, created on first use.
    static PhysicsWorld& Get();
    // The running engine's world if it exists (no engine, or not created yet: null).
    static PhysicsWorld* Find();

    void OnPhase(FramePhase phase) override;
    // One simulation step with its contacts; the engine runs it in every fixed step.
    void Step(float seconds);

    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);

    // Every collider touching the sphere (touching counts; a near miss does not), in broadphase
    // order. Clears out first; returns the count.
    int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                      uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = 1000.f,
                 uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
    // Queries see transforms as they were at their first query in a frame; this refreshes them now.
    void SyncTransforms();

    size_t ColliderCount() const;
    size_t BodyCount() const;
    // Pairs touching after the last step (trigger pairs only).
    size_t TouchingPairCount() const;
    bool Touching(const Collider& a, const Collider& b) const;

    // Called by colliders and bodies as they enter, change and leave.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Changed(Collider& collider);
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    void Changed(RigidBody& body);
    Vec3 Velocity(const RigidBody& body) const;
    void SetVelocity(RigidBody& body, const Vec3& velocity);
    Vec3 AngularVelocity(const RigidBody& body) const;
    void SetAngularVelocity(RigidBody& body, const Vec3& velocity);
    RigidBody* AttachedBody(const Collider& collider) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace qv
