#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/IdPool.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/ColliderColumns.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/SplitBroadphase.h"
#include "engine/physics/detail/WorldShape.h"

namespace qv {
class Transform;
}

namespace qv::detail {

// The physics world on Bullet: one collision object per collider (the body's btRigidBody for the
// collider that shapes it), kept in step with the transforms. Trigger pairs never reach Bullet's narrow
// phase; they are tested exactly after each step and the ContactTracker turns them into enters and exits.
//
// Colliders and bodies are indexed by their id's index everywhere inside; links between them are plain
// indices that the world keeps right as things come and go. The sources follow the concerns:
// BulletWorld.cpp membership and stepping, BulletWorldShapes.cpp shapes, BulletWorldSync.cpp transform
// sync, BulletWorldContacts.cpp pair rules and touching pairs, BulletWorldQueries.cpp queries.
class BulletWorld final : public PhysicsWorld {
  public:
    BulletWorld();
    ~BulletWorld() override;

    void Step(float seconds) override;
    Vec3 Gravity() const override;
    void SetGravity(const Vec3& gravity) override;

    int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                      QueryTriggers triggers) override;
    Collider* FindInSphere(const Vec3& center, float radius, ColliderVisitor visit, uint32_t layerMask,
                           QueryTriggers triggers) override;
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                 uint32_t layerMask, QueryTriggers triggers) override;
    void SyncTransforms() override;

    size_t ColliderCount() const override { return _colliderIds.LiveCount(); }
    size_t BodyCount() const override { return _bodyIds.LiveCount(); }
    size_t TouchingPairCount() const override { return _tracker.TouchingCount(); }
    bool Touching(const Collider& a, const Collider& b) const override;

    ColliderId AddCollider(Collider& collider) override;
    void RemoveCollider(ColliderId id) override;
    void ColliderChanged(ColliderId id) override;
    bool Contains(ColliderId id) const override { return _colliderIds.Valid(id); }
    RigidBody* AttachedBody(ColliderId id) const override;

    BodyId AddBody(RigidBody& body) override;
    void RemoveBody(BodyId id) override;
    void BodyChanged(BodyId id) override;
    bool Contains(BodyId id) const override { return _bodyIds.Valid(id); }
    Vec3 Velocity(BodyId id) const override;
    void SetVelocity(BodyId id, const Vec3& velocity) override;
    Vec3 AngularVelocity(BodyId id) const override;
    void SetAngularVelocity(BodyId id, const Vec3& velocity) override;

  private:
    static constexpr uint64_t kUnsynced = ~uint64_t{0};  // a version no transform has

    // A collider's volume after scaling, as Bullet's shape is built from it.
    struct ShapeDims {
        ColliderShape::Kind kind = ColliderShape::Kind::Box;
        Vec3 half{0.f};
        float radius = -1;
        float halfLine = 0;  // capsule: half the distance between the cap centres
        int direction = 1;
        friend bool operator==(const ShapeDims&, const ShapeDims&) = default;
    };
    // Bullet's side of a collider; the rest of what the world knows of it is in _columns.
    struct ColliderRecord {
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;  // made when first attached on its own, not as primary
        ShapeDims dims;
        WorldShape world;
        uint64_t version = kUnsynced;  // of the transform last pushed
        int32_t body = -1;             // index of the body it moves with
        bool primary = false;          // gives the body its shape
        bool inWorld = false;
    };
    struct BodyRecord {
        RigidBody* body = nullptr;  // null for a free index
        std::unique_ptr<btRigidBody> rigid;
        Vec3 localOffset{0.f};  // from the object's origin to the body's centre, in the object's frame
        uint64_t version = kUnsynced;
        int32_t primary = -1;  // index of the collider that shapes it
        bool dynamic = true;
    };

    // Asks the world which broadphase pairs to keep and which reach the narrow phase.
    class PairFilter final : public btOverlapFilterCallback {
      public:
        explicit PairFilter(const BulletWorld& world) : _world(world) {}
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

      private:
        const BulletWorld& _world;
    };
    class Dispatcher final : public btCollisionDispatcher {
      public:
        Dispatcher(btCollisionConfiguration* config, const BulletWorld& world)
            : btCollisionDispatcher(config), _world(world) {}
        bool needsCollision(const btCollisionObject* o0, const btCollisionObject* o1) override;

      private:
        const BulletWorld& _world;
    };

    ColliderRecord& Rec(int i) { return _colliders[static_cast<size_t>(i)]; }
    const ColliderRecord& Rec(int i) const { return _colliders[static_cast<size_t>(i)]; }
    BodyRecord& Bod(int i) { return _bodies[static_cast<size_t>(i)]; }
    const BodyRecord& Bod(int i) const { return _bodies[static_cast<size_t>(i)]; }
    Collider& ColliderAt(int i) const { return *_columns.collider[static_cast<size_t>(i)]; }
    bool IsTrigger(int i) const { return _columns.trigger[static_cast<size_t>(i)] != 0; }

    // Membership (BulletWorld.cpp).
    int BodyIndexOf(const RigidBody* body) const;
    void Attach(int collider, int body);
    void Detach(int collider);
    void ReattachCollidersOf(int body);
    void RefreshBody(int body);

    // Shapes (BulletWorldShapes.cpp).
    void UpdateShape(int collider, const Transform& t);
    static ShapeDims ScaledDims(ColliderShape shape, const Vec3& scale);
    static std::unique_ptr<btCollisionShape> MakeBulletShape(const ShapeDims& dims);
    static WorldShape PlaceShape(const ShapeDims& dims, const Quat& rotation, const Vec3& center);

    // Transform sync (BulletWorldSync.cpp).
    void Simulate(float seconds);
    void PushTransforms();
    void PushCollider(int collider);
    void PushBody(int body);
    void PullBody(int body);
    void SyncForQuery();
    // Exactly: the shape of collider i touches the sphere (its bounding sphere is known to reach it).
    bool TouchesSphere(uint32_t i, const Vec3& center, float radius) const;

    // Pair rules and touching pairs (BulletWorldContacts.cpp).
    bool KeepsPair(int a, int b) const;
    bool NeedsNarrowPhase(int a, int b) const;
    void FindTouching();

    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<Dispatcher> _dispatcher;
    std::unique_ptr<SplitBroadphase> _broadphase;
    std::unique_ptr<PairFilter> _filter;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _dynamics;
    std::unique_ptr<btEmptyShape> _emptyShape;

    IdPool<ColliderId> _colliderIds;
    IdPool<BodyId> _bodyIds;
    std::vector<ColliderRecord> _colliders;  // by collider index
    ColliderColumns _columns;                // by collider index
    std::vector<BodyRecord> _bodies;         // by body index
    ContactTracker _tracker;
    uint64_t _syncedFrame = ~uint64_t{0};
    bool _stale = true;  // transforms may have moved since the last push
};

}  // namespace qv::detail
