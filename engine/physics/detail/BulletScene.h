#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/ColliderShape.h"
#include "engine/physics/QueryTriggers.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/detail/WorldShape.h"

namespace qv {
class Collider;
class RigidBody;
class Transform;
}  // namespace qv

namespace qv::detail {

class ContactTracker;

// The Bullet side of the physics world: one collision object per collider (the body's btRigidBody
// for the collider that shapes it), kept in step with the transforms. Trigger pairs never reach
// Bullet's narrow phase; they are tested exactly here after the step.
class BulletScene {
  public:
    BulletScene();
    ~BulletScene();
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void BodyChanged(RigidBody& body);
    btRigidBody& Rigid(const RigidBody& body) const;
    RigidBody* AttachedBody(const Collider& collider) const;

    // Pushes, steps, pulls; afterwards the touching trigger pairs can be read.
    void Simulate(float seconds);
    void FindTouching(ContactTracker& tracker) const;
    void PushTransforms();
    void MarkStale() { _stale = true; }
    bool Stale() const { return _stale; }
    void ClearStale() { _stale = false; }

    void OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                       QueryTriggers triggers);
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                 uint32_t layerMask, QueryTriggers triggers) const;

    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);
    size_t ColliderCount() const { return _colliderCount; }
    size_t BodyCount() const { return _bodyCount; }

    // Bullet's view of the scene: pair filtering reads the records.
    struct Dims {
        ColliderShape::Kind kind = ColliderShape::Kind::Box;
        Vec3 half{0.f};
        float radius = -1;
        float halfLine = 0;  // capsule: half the distance between the cap centres
        int direction = 1;
        friend bool operator==(const Dims&, const Dims&) = default;
    };
    struct ColliderRecord {
        Collider* collider = nullptr;  // null when the slot is free
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;  // in the world unless primary
        Dims dims;
        WorldShape world;
        uint64_t version = ~uint64_t{0};
        int32_t body = -1;  // body slot this collider moves with
        int32_t nextFree = -1;
        bool primary = false;  // gives the body its shape
        bool trigger = false;
        bool inWorld = false;
    };
    struct BodyRecord {
        RigidBody* body = nullptr;
        std::unique_ptr<btRigidBody> rigid;
        Vec3 localOffset{0.f};  // from the object's origin to the body's centre, in the object's frame
        uint64_t version = ~uint64_t{0};
        int32_t primary = -1;
        int32_t nextFree = -1;
        bool dynamic = true;
    };
    const ColliderRecord& Record(int slot) const { return _colliders[static_cast<size_t>(slot)]; }
    const BodyRecord& Body(int slot) const { return _bodies[static_cast<size_t>(slot)]; }

  private:
    class PairFilter;
    class Dispatcher;

    ColliderRecord& Rec(int slot) { return _colliders[static_cast<size_t>(slot)]; }
    BodyRecord& Bod(int slot) { return _bodies[static_cast<size_t>(slot)]; }
    int FindBody(const Collider& collider) const;
    void Attach(int slot, int body);
    void Detach(int slot);
    void RefreshBody(int body);
    void RebindBodyColliders(int body, const Transform* subtree);
    void UpdateShape(int slot, const Transform& t);
    void BuildBulletShape(ColliderRecord& rec);
    void PushCollider(int slot);
    void PushBody(int body);
    void PullBody(int body);

    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<Dispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<PairFilter> _filter;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btEmptyShape> _emptyShape;

    std::vector<ColliderRecord> _colliders;
    std::vector<BodyRecord> _bodies;
    int32_t _freeCollider = -1;
    int32_t _freeBody = -1;
    size_t _colliderCount = 0;
    size_t _bodyCount = 0;
    // Bounding spheres of the colliders by slot, in columns for the queries' linear scan: for a few
    // hundred colliders a flat scan beats walking the broadphase tree with a large sphere.
    struct QueryBounds {
        std::vector<float> x, y, z, radius;
        std::vector<uint32_t> layerBit;  // 0 for a free slot
        std::vector<uint32_t> trigger;
        std::vector<Collider*> collider;
        void Grow();
        void Clear(size_t slot);
    };
    QueryBounds _bounds;
    std::vector<uint32_t> _pass;  // query scratch
    std::vector<uint32_t> _hits;
    bool _stale = true;
};

}  // namespace qv::detail
