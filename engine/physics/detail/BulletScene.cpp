/*
 * Mirrors colliders and rigid bodies into a Bullet world and answers overlap and ray queries on
 * them. Records live in slots, and a Bullet object's user index leads back to a collider slot, or
 * is -1. Attach decides whether a collider shapes its body or gets an object of its own;
 * RefreshBody and UpdateShape rebuild the Bullet side. Records remember the version of the
 * transform they were synced with, so a push skips unchanged ones. Simulate pushes transforms,
 * steps, pulls dynamic bodies back and renews the pairs that FindTouching then reads.
 */
#include "engine/physics/detail/BulletScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/Overlap.h"

namespace qv::detail {
namespace {

btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

int SlotOf(const btCollisionObject* o) {
    return o->getUserIndex();
}

float MaxOf(float a, float b) {
    return a > b ? a : b;
}

// Turns a shape description into scaled dimensions. The scale must already be non-negative, as
// UpdateShape passes it through abs. Fields the kind doesn't use keep their defaults, so equal
// shapes compare equal.
BulletScene::Dims MakeDims(ColliderShape s, const Vec3& scale) {
    s.size = glm::abs(s.size);  // content may write negative sizes
    s.radius = std::fabs(s.radius);
    s.height = std::fabs(s.height);
    BulletScene::Dims d;
    d.kind = s.kind;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            d.half = 0.5f * s.size * scale;
            break;
        case ColliderShape::Kind::Sphere:
            // A sphere can't stretch, so the largest scale counts: radius 0.5 under scale (1, 3,
            // 2) gives 1.5.
            d.radius = s.radius * MaxOf(scale.x, MaxOf(scale.y, scale.z));
            break;
        case ColliderShape::Kind::Capsule: {
            const int axis = s.direction;
            d.direction = axis;
            d.radius = s.radius * MaxOf(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            // The height includes both caps: height 2 and radius 0.5 leave a half line of 1 - 0.5
            // = 0.5. Height 1 with radius 0.5 leaves 0, which is a sphere.
            d.halfLine = std::max(0.f, 0.5f * s.height * scale[axis] - d.radius);
            break;
        }
    }
    return d;
}

}  // namespace

// Decides which pairs the broadphase keeps: nothing between two static colliders, nothing inside one
// body or object, trigger pairs only when one side has a body, solid pairs only when one side is dynamic.
class BulletScene::PairFilter final : public btOverlapFilterCallback {
  public:
    explicit PairFilter(const BulletScene& scene) : _scene(scene) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const int s0 = SlotOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const int s1 = SlotOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (s0 < 0 || s1 < 0) return false;
        const ColliderRecord& a = _scene.Record(s0);
        const ColliderRecord& b = _scene.Record(s1);
        if (a.body >= 0 && a.body == b.body) return false;
        if (a.collider->gameObject() == b.collider->gameObject()) return false;
        if (a.trigger || b.trigger) return a.body >= 0 || b.body >= 0;
        // Only the primary collider carries its body's motion into Bullet, so a collider that
        // merely follows a dynamic body doesn't count as dynamic here.
        return (a.primary && _scene.Body(a.body).dynamic) || (b.primary && _scene.Body(b.body).dynamic);
    }

  private:
    const BulletScene& _scene;
};

// Keeps trigger pairs and colliders that only follow a body out of Bullet's narrow phase.
class BulletScene::Dispatcher final : public btCollisionDispatcher {
  public:
    Dispatcher(btCollisionConfiguration* config, const BulletScene& scene)
        : btCollisionDispatcher(config), _scene(scene) {}
    bool needsCollision(const btCollisionObject* o0, const btCollisionObject* o1) override {
        const int s0 = SlotOf(o0), s1 = SlotOf(o1);
        if (s0 < 0 || s1 < 0) return false;
        const ColliderRecord& a = _scene.Record(s0);
        const ColliderRecord& b = _scene.Record(s1);
        if (a.trigger || b.trigger) return false;
        if ((a.body >= 0 && !a.primary) || (b.body >= 0 && !b.primary)) return false;
        return btCollisionDispatcher::needsCollision(o0, o1);
    }

  private:
    const BulletScene& _scene;
};

BulletScene::BulletScene()
    : _config(std::make_unique<btDefaultCollisionConfiguration>()),
      _dispatcher(std::make_unique<Dispatcher>(_config.get(), *this)),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _filter(std::make_unique<PairFilter>(*this)),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _world(std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _config.get())),
      _emptyShape(std::make_unique<btEmptyShape>()) {
    _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_filter.get());
    _broadphase->m_cupdates = 100;  // drop pairs whose boxes parted at once, not a few per step
    // Bullet then refreshes the boxes of active objects only. Colliders with an object of their
    // own are kept asleep, so each push calls updateSingleAabb itself.
    _world->setForceUpdateAllAabbs(false);
    _world->setGravity(btVector3(0, -9.81f, 0));
}

// The records are destroyed before _world, so their objects have to leave the world first. Slots
// go back to -1 so that a later RemoveCollider or RemoveBody returns at once.
BulletScene::~BulletScene() {
    for (auto& b : _bodies) {
        if (b.body) b.body->_slot = -1;
        if (b.rigid && b.rigid->isInWorld()) _world->removeRigidBody(b.rigid.get());
    }
    for (auto& c : _colliders) {
        if (c.collider) c.collider->_slot = -1;
        if (c.object && c.inWorld && !c.primary) _world->removeCollisionObject(c.object.get());
    }
}

Vec3 BulletScene::Gravity() const {
    return FromBt(_world->getGravity());
}

void BulletScene::SetGravity(const Vec3& gravity) {
    _world->setGravity(ToBt(gravity));
}

// ---- colliders --------------------------------------------------------------------------------------

void BulletScene::AddCollider(Collider& collider) {
    int slot = _freeCollider;
    if (slot >= 0) {
        _freeCollider = Rec(slot).nextFree;
    } else {
        slot = static_cast<int>(_colliders.size());
        _colliders.emplace_back();
        _bounds.Grow();
    }
    ColliderRecord& rec = Rec(slot);
    rec.collider = &collider;
    rec.trigger = collider.IsTrigger();
    rec.version = ~uint64_t{0};
    rec.nextFree = -1;
    rec.object = std::make_unique<btCollisionObject>();
    rec.object->setUserIndex(slot);
    collider._slot = slot;
    ++_colliderCount;
    // Attach hands rec.shape to Bullet, so the shape must exist first. The record isn't in the
    // world yet, so UpdateShape builds it without re-attaching.
    UpdateShape(slot, *collider.transform());
    Attach(slot, FindBody(collider));
    _stale = true;
}

void BulletScene::RemoveCollider(Collider& collider) {
    const int slot = collider._slot;
    if (slot < 0) return;
    const int body = Rec(slot).body;
    const bool primary = Rec(slot).primary;
    // Bullet must let go of the object and the shape before they are freed; for a primary collider
    // this swaps its body to the empty shape.
    Detach(slot);
    ColliderRecord& rec = Rec(slot);
    rec.object.reset();
    rec.shape.reset();
    rec.collider = nullptr;
    rec.body = -1;
    _bounds.Clear(static_cast<size_t>(slot));
    rec.nextFree = _freeCollider;
    _freeCollider = slot;
    collider._slot = -1;
    --_colliderCount;
    if (primary) RebindBodyColliders(body, nullptr);  // another solid collider may take over
}

// Only marks records as out of date; the next push rebuilds the shape. The body is marked too,
// because a primary collider is updated by PushBody and not by PushCollider.
void BulletScene::ColliderChanged(Collider& collider) {
    const int slot = collider._slot;
    if (slot < 0) return;
    Rec(slot).version = ~uint64_t{0};
    if (Rec(slot).body >= 0) Bod(Rec(slot).body).version = ~uint64_t{0};
    _stale = true;
}

// The nearest RigidBody going up from the collider's own object decides, even when its slot is -1;
// a farther body that is in the scene isn't considered then.
int BulletScene::FindBody(const Collider& collider) const {
    for (const Transform* t = collider.transform(); t; t = t->Parent())
        if (const RigidBody* b = t->gameObject()->GetComponent<RigidBody>()) return b->_slot;
    return -1;
}

RigidBody* BulletScene::AttachedBody(const Collider& collider) const {
    if (collider._slot < 0) return nullptr;
    const int body = Record(collider._slot).body;
    return body >= 0 ? Body(body).body : nullptr;
}

// Puts a collider into the world in one of three roles: primary, which lends its shape to the body
// on the same object; follower, a kinematic object moving with a body; or static, when body is -1.
// A call that would change nothing returns early, so callers can re-attach whole groups.
void BulletScene::Attach(int slot, int body) {
    ColliderRecord& rec = Rec(slot);
    const bool sameObject = body >= 0 && Bod(body).body->gameObject() == rec.collider->gameObject();
    // A body has one primary, and only a solid collider on the body's own object qualifies. The
    // first one attached keeps the role until it is detached.
    const bool primary = sameObject && !rec.trigger && (Bod(body).primary < 0 || Bod(body).primary == slot);
    if (rec.inWorld && rec.body == body && rec.primary == primary) return;
    Detach(slot);
    rec.body = body;
    rec.primary = primary;
    rec.version = ~uint64_t{0};
    rec.inWorld = true;
    if (primary) {
        Bod(body).primary = slot;
        RefreshBody(body);
        return;
    }
    int flags = body >= 0 ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (rec.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rec.object->setCollisionFlags(flags);
    rec.object->setCollisionShape(rec.shape.get());
    rec.object->setActivationState(ISLAND_SLEEPING);  // moved by us, never by the solver
    const Transform& t = *rec.collider->transform();
    // addCollisionObject computes the broadphase box from the current pose, so the pose is set
    // before it.
    rec.object->setWorldTransform(
        btTransform(ToBt(t.Rotation()), ToBt(t.TransformPoint(rec.collider->Center()))));
    _world->addCollisionObject(rec.object.get(), btBroadphaseProxy::DefaultFilter,
                               btBroadphaseProxy::AllFilter);
}

void BulletScene::Detach(int slot) {
    ColliderRecord& rec = Rec(slot);
    if (!rec.inWorld) return;
    rec.inWorld = false;
    if (rec.primary) {
        rec.primary = false;
        Bod(rec.body).primary = -1;
        RefreshBody(rec.body);
    } else {
        _world->removeCollisionObject(rec.object.get());
    }
}

// ---- bodies -----------------------------------------------------------------------------------------

void BulletScene::AddBody(RigidBody& body) {
    int slot = _freeBody;
    if (slot >= 0) {
        _freeBody = Bod(slot).nextFree;
    } else {
        slot = static_cast<int>(_bodies.size());
        _bodies.emplace_back();
    }
    BodyRecord& rec = Bod(slot);
    rec.body = &body;
    rec.primary = -1;
    rec.nextFree = -1;
    rec.version = ~uint64_t{0};
    btRigidBody::btRigidBodyConstructionInfo info(body.Mass(), nullptr, _emptyShape.get(),
                                                  btVector3(1, 1, 1));
    rec.rigid = std::make_unique<btRigidBody>(info);
    rec.rigid->setUserIndex(-1);
    const btTransform pose(ToBt(body.transform()->Rotation()), ToBt(body.transform()->Position()));
    rec.rigid->setWorldTransform(pose);
    rec.rigid->setInterpolationWorldTransform(pose);
    body._slot = slot;
    ++_bodyCount;
    RefreshBody(slot);
    // Velocities that RemoveBody saved come back here, so a body taken out and added again keeps
    // moving.
    rec.rigid->setLinearVelocity(ToBt(body._velocity));
    rec.rigid->setAngularVelocity(ToBt(body._angularVelocity));
    RebindBodyColliders(slot, body.transform());
    _stale = true;
}

void BulletScene::RemoveBody(RigidBody& body) {
    const int slot = body._slot;
    if (slot < 0) return;
    BodyRecord& rec = Bod(slot);
    body._velocity = FromBt(rec.rigid->getLinearVelocity());
    body._angularVelocity = FromBt(rec.rigid->getAngularVelocity());
    body._slot = -1;  // colliders looking for their body skip it from now on
    // Detaching the primary refreshes the body, so its pointer and btRigidBody must stay alive
    // until this loop is done. Afterwards no collider record refers to the slot.
    for (size_t i = 0; i < _colliders.size(); ++i) {
        ColliderRecord& c = _colliders[i];
        if (c.collider && c.body == slot) Attach(static_cast<int>(i), FindBody(*c.collider));
    }
    if (rec.rigid->isInWorld()) _world->removeRigidBody(rec.rigid.get());
    rec.rigid.reset();
    rec.body = nullptr;
    rec.nextFree = _freeBody;
    _freeBody = slot;
    --_bodyCount;
    _stale = true;
}

void BulletScene::BodyChanged(RigidBody& body) {
    if (body._slot < 0) return;
    RefreshBody(body._slot);
    _stale = true;
}

btRigidBody& BulletScene::Rigid(const RigidBody& body) const {
    return *Body(body._slot).rigid;
}

// Re-attaches the colliders that may belong to the body: those below subtree, or its own ones.
void BulletScene::RebindBodyColliders(int body, const Transform* subtree) {
    for (size_t i = 0; i < _colliders.size(); ++i) {
        ColliderRecord& c = _colliders[i];
        if (!c.collider) continue;
        const Transform* t = c.collider->transform();
        // Slots are tried in ascending order, so when a primary has gone, the lowest solid
        // collider on the body's object takes over.
        const bool inside = subtree ? (t == subtree || t->IsChildOf(subtree)) : c.body == body;
        if (inside) Attach(static_cast<int>(i), FindBody(*c.collider));
    }
}

// Puts the body back into the world with its current shape and settings.
void BulletScene::RefreshBody(int slot) {
    BodyRecord& rec = Bod(slot);
    const RigidBody& b = *rec.body;
    btRigidBody& rb = *rec.rigid;
    // Bullet files a body as static or moving and pairs it up when it is added, so shape, mass and
    // flags are changed while it is out.
    if (rb.isInWorld()) _world->removeRigidBody(&rb);
    btCollisionShape* shape = rec.primary >= 0 ? Rec(rec.primary).shape.get() : _emptyShape.get();
    rb.setCollisionShape(shape);
    rb.setUserIndex(rec.primary);
    rec.dynamic = !b.IsKinematic();
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (!rec.dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rec.primary < 0) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags);
    btVector3 inertia(1, 1, 1);
    // btEmptyShape can't compute an inertia, so a dynamic body without a primary keeps the unit
    // inertia. A kinematic body gets zero mass and inertia, which Bullet treats as immovable.
    if (rec.primary >= 0 && rec.dynamic) shape->calculateLocalInertia(b.Mass(), inertia);
    rb.setMassProps(rec.dynamic ? b.Mass() : 0.f, rec.dynamic ? inertia : btVector3(0, 0, 0));
    rb.updateInertiaTensor();
    rb.setAngularFactor(b.FreezeRotation() ? 0.f : 1.f);
    rb.setFriction(b.Friction());
    rb.setDamping(0, 0);
    rb.setSleepingThresholds(0, 0);
    rb.setFlags(b.UseGravity() ? rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                               : rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    _world->addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // addRigidBody sets gravity only on bodies that use it, so one that stopped using it needs the
    // zero written here. setGravity multiplies by the mass and so must follow setMassProps.
    rb.setGravity(b.UseGravity() ? _world->getGravity() : btVector3(0, 0, 0));
    // Comes after the add, because addRigidBody puts a body with zero mass to sleep.
    rb.forceActivationState(DISABLE_DEACTIVATION);
    // The body's origin is the primary's centre, which may be a different one now, so the next
    // PushBody sets pose and offset again.
    rec.version = ~uint64_t{0};
}

// ---- shapes and transforms --------------------------------------------------------------------------

// Recomputes the world volume from the transform; rebuilds Bullet's shape when the scaled size changed.
void BulletScene::UpdateShape(int slot, const Transform& t) {
    ColliderRecord& rec = Rec(slot);
    const ColliderShape s = rec.collider->Shape();
    const Dims dims = MakeDims(s, glm::abs(t.LossyScale()));
    // A new record's default dims equal those of a zero-size box, and a reused record keeps its
    // old dims, so a missing shape also forces a build.
    if (!(dims == rec.dims) || !rec.shape) {
        rec.dims = dims;
        const bool wasInWorld = rec.inWorld;
        const int body = rec.body;
        if (wasInWorld) Detach(slot);  // pairs hold algorithms made for the old shape
        BuildBulletShape(rec);
        if (wasInWorld) Attach(slot, body);
    }
    const Quat rot = t.Rotation();
    const Vec3 center = t.TransformPoint(rec.collider->Center());
    WorldShape& w = rec.world;
    if (dims.kind == ColliderShape::Kind::Box) {
        w.kind = WorldShape::Kind::Box;
        w.a = center;
        w.half = dims.half;
        w.axes = glm::mat3_cast(rot);
    } else {
        w.kind = WorldShape::Kind::Swept;
        Vec3 axis{0.f};
        axis[dims.direction] = dims.halfLine;
        axis = rot * axis;
        w.a = center - axis;
        w.b = center + axis;
        w.radius = dims.radius;
    }
    const size_t i = static_cast<size_t>(slot);
    _bounds.x[i] = center.x;
    _bounds.y[i] = center.y;
    _bounds.z[i] = center.z;
    _bounds.radius[i] =
        dims.kind == ColliderShape::Kind::Box ? glm::length(dims.half) : dims.halfLine + dims.radius;
    _bounds.layerBit[i] = 1u << rec.collider->Layer();
    _bounds.trigger[i] = rec.trigger ? 1u : 0u;
    _bounds.collider[i] = rec.collider;
}

void BulletScene::QueryBounds::Grow() {
    x.push_back(0);
    y.push_back(0);
    z.push_back(0);
    radius.push_back(0);
    layerBit.push_back(0);
    trigger.push_back(0);
    collider.push_back(nullptr);
}

void BulletScene::QueryBounds::Clear(size_t slot) {
    layerBit[slot] = 0;
    collider[slot] = nullptr;
}

void BulletScene::BuildBulletShape(ColliderRecord& rec) {
    const Dims& d = rec.dims;
    if (d.kind == ColliderShape::Kind::Box) {
        auto box = std::make_unique<btBoxShape>(ToBt(d.half));
        const float smallest = std::min(d.half.x, std::min(d.half.y, d.half.z));
        // The margin must leave the box a core. With a margin of 0.04, a half extent of 0.06 lies
        // below 0.08 and the margin becomes 0.03; 1e-4 is the floor for flat boxes.
        if (smallest < 2.f * box->getMargin()) box->setMargin(std::max(smallest * 0.5f, 1e-4f));
        rec.shape = std::move(box);
    } else if (d.kind == ColliderShape::Kind::Sphere || d.halfLine <= 0.f) {
        rec.shape = std::make_unique<btSphereShape>(std::max(d.radius, 1e-4f));
    } else if (d.direction == 0) {
        // Bullet's capsule height runs between the cap centres, hence twice the half line. Its
        // three classes fix the axis: X for 0, Z for 2, Y otherwise.
        rec.shape = std::make_unique<btCapsuleShapeX>(d.radius, 2.f * d.halfLine);
    } else if (d.direction == 2) {
        rec.shape = std::make_unique<btCapsuleShapeZ>(d.radius, 2.f * d.halfLine);
    } else {
        rec.shape = std::make_unique<btCapsuleShape>(d.radius, 2.f * d.halfLine);
    }
}

void BulletScene::PushCollider(int slot) {
    ColliderRecord& rec = Rec(slot);
    const Transform& t = *rec.collider->transform();
    if (t.Version() == rec.version) return;
    UpdateShape(slot, t);
    // Set after UpdateShape, because a rebuild re-attaches the collider and resets the version.
    rec.version = t.Version();
    const Vec3 center = t.TransformPoint(rec.collider->Center());
    rec.object->setWorldTransform(btTransform(ToBt(t.Rotation()), ToBt(center)));
    _world->updateSingleAabb(rec.object.get());
}

void BulletScene::PushBody(int slot) {
    BodyRecord& rec = Bod(slot);
    const Transform& t = *rec.body->transform();
    if (t.Version() == rec.version) return;
    // Remembered now, since UpdateShape below can reset the version. A body marked unsynced takes
    // its pose as it is, with no velocity derived from the jump.
    const bool first = rec.version == ~uint64_t{0};
    Vec3 center = t.Position();
    if (rec.primary >= 0) {
        UpdateShape(rec.primary, t);  // may refresh the body, which resets the version
        center = t.TransformPoint(Rec(rec.primary).collider->Center());
        Rec(rec.primary).version = t.Version();
    }
    const Quat rot = t.Rotation();
    // Stored unrotated so that PullBody can subtract it after any turn. A centre 1 above an
    // unturned object gives (0, 1, 0); after a quarter turn about z the world offset is (-1, 0, 0)
    // and the result is the same.
    rec.localOffset = glm::inverse(rot) * (center - t.Position());
    btRigidBody& rb = *rec.rigid;
    const btTransform pose(ToBt(rot), ToBt(center));
    rb.setWorldTransform(pose);
    // A kinematic body keeps its previous pose for interpolation, so Bullet derives its velocity.
    if (rec.dynamic || first) rb.setInterpolationWorldTransform(pose);
    _world->updateSingleAabb(&rb);
    rec.version = t.Version();
}

void BulletScene::PullBody(int slot) {
    BodyRecord& rec = Bod(slot);
    if (!rec.dynamic) return;
    Transform& t = *rec.body->transform();
    btRigidBody& rb = *rec.rigid;
    btTransform pose = rb.getWorldTransform();
    if (rec.body->FreezeRotation()) {
        // Nothing turns a locked body, not even an angular velocity set by code.
        pose.setRotation(ToBt(t.Rotation()));
        rb.setWorldTransform(pose);
        rb.setAngularVelocity(btVector3(0, 0, 0));
    }
    const Quat rot = FromBt(pose.getRotation());
    // Undoes the offset from PushBody: a centre at (3, 1, 0) with offset (0, 1, 0) and no rotation
    // puts the object at (3, 0, 0).
    const Vec3 position = FromBt(pose.getOrigin()) - rot * rec.localOffset;
    if (rec.body->FreezeRotation()) {
        t.SetPosition(position);
    } else {
        t.SetPositionAndRotation(position, rot);
    }
    // Records our own write, so the next push doesn't take it for a move from outside and send the
    // pose back.
    rec.version = t.Version();
    if (rec.primary >= 0) {
        UpdateShape(rec.primary, t);
        Rec(rec.primary).version = t.Version();
    }
    _world->updateSingleAabb(&rb);
}

void BulletScene::PushTransforms() {
    for (size_t i = 0; i < _bodies.size(); ++i)
        if (_bodies[i].body) PushBody(static_cast<int>(i));
    for (size_t i = 0; i < _colliders.size(); ++i)
        if (_colliders[i].collider && !_colliders[i].primary) PushCollider(static_cast<int>(i));
}

void BulletScene::Simulate(float seconds) {
    PushTransforms();
    // Zero substeps makes Bullet take one step of exactly the given time: 0.02 gives one step of
    // 0.02, with no remainder carried over.
    _world->stepSimulation(seconds, 0, seconds);
    for (size_t i = 0; i < _bodies.size(); ++i)
        if (_bodies[i].body) PullBody(static_cast<int>(i));
    // Colliders that follow a body (or a child of one) move with it now.
    for (size_t i = 0; i < _colliders.size(); ++i)
        if (_colliders[i].collider && !_colliders[i].primary) PushCollider(static_cast<int>(i));
    // The pushes and pulls after the step moved boxes, so the pairs are renewed before
    // FindTouching reads them.
    _world->computeOverlappingPairs();
    _stale = false;
}

void BulletScene::FindTouching(ContactTracker& tracker) const {
    const btBroadphasePairArray& pairs = _broadphase->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const int s0 = SlotOf(static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject));
        const int s1 = SlotOf(static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject));
        if (s0 < 0 || s1 < 0) continue;
        const ColliderRecord& a = Record(s0);
        const ColliderRecord& b = Record(s1);
        if (!a.trigger && !b.trigger) continue;
        // A pair in the cache means only that the bounding boxes overlap, so the world shapes are
        // tested for the real answer.
        if (Overlaps(a.world, b.world)) tracker.AddTouching(a.collider->Id(), b.collider->Id());
    }
}

// ---- queries ----------------------------------------------------------------------------------------

namespace {

bool Accepts(const BulletScene::ColliderRecord& rec, uint32_t mask, QueryTriggers triggers) {
    if (!(mask & (1u << rec.collider->Layer()))) return false;
    return !(rec.trigger && triggers == QueryTriggers::Ignore);
}

// Filters during the ray walk, so a rejected collider doesn't hide one behind it. This replaces
// Bullet's own group and mask test.
struct ClosestAccepted final : btCollisionWorld::ClosestRayResultCallback {
    ClosestAccepted(const btVector3& from, const btVector3& to, const BulletScene& scene, uint32_t mask,
                    QueryTriggers triggers)
        : ClosestRayResultCallback(from, to), scene(scene), mask(mask), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const int slot = SlotOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return slot >= 0 && Accepts(scene.Record(slot), mask, triggers);
    }
    const BulletScene& scene;
    uint32_t mask;
    QueryTriggers triggers;
};

}  // namespace

// Reads positions as the last push left them. The scratch vectors are members, so calls on one
// scene must not run at the same time.
void BulletScene::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                                uint32_t layerMask, QueryTriggers triggers) {
    out.clear();
    if (!(radius >= 0.f)) return;
    const QueryBounds& b = _bounds;
    const size_t n = b.x.size();
    _pass.resize(n);
    _hits.resize(n);
    // Which bounding spheres reach the query sphere, in a pass without branches.
    const uint32_t skipTriggers = triggers == QueryTriggers::Ignore ? 1u : 0u;
    for (size_t i = 0; i < n; ++i) {
        const float dx = b.x[i] - center.x, dy = b.y[i] - center.y, dz = b.z[i] - center.z;
        const float reach = b.radius[i] + radius;
        _pass[i] = static_cast<uint32_t>(dx * dx + dy * dy + dz * dz <= reach * reach) &
                   static_cast<uint32_t>((b.layerBit[i] & layerMask) != 0) &
                   static_cast<uint32_t>((b.trigger[i] & skipTriggers) == 0);
    }
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) {
        // The index is written each time, but count moves on only for a pass: passes 0, 1, 1 leave
        // hits 1, 2 and a count of 2.
        _hits[count] = static_cast<uint32_t>(i);
        count += _pass[i];
    }
    for (size_t k = 0; k < count; ++k) {
        const size_t i = _hits[k];
        const float dx = b.x[i] - center.x, dy = b.y[i] - center.y, dz = b.z[i] - center.z;
        const float inner = radius - b.radius[i];  // bounding sphere wholly inside: no exact test needed
        // Query radius 5 and bounding radius 1 give inner 4, so a centre within 4 is a sure hit. A
        // negative inner is ruled out first, because its square would be positive.
        if ((inner >= 0.f && dx * dx + dy * dy + dz * dz <= inner * inner) ||
            SphereOverlaps(_colliders[i].world, center, radius))
            out.push_back(b.collider[i]);
    }
}

bool BulletScene::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                          uint32_t layerMask, QueryTriggers triggers) const {
    // The direction may have any length except zero, and NaN fails the test too. When the result
    // is false, hit is left untouched.
    const float length = glm::length(direction);
    if (!(length > 0.f) || !(maxDistance > 0.f)) return false;
    maxDistance = std::min(maxDistance, 1e6f);
    const Vec3 to = origin + direction / length * maxDistance;
    ClosestAccepted cb(ToBt(origin), ToBt(to), *this, layerMask, triggers);
    _world->rayTest(ToBt(origin), ToBt(to), cb);
    if (!cb.hasHit()) return false;
    hit.collider = Record(SlotOf(cb.m_collisionObject)).collider;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld);
    // The fraction counts along the whole ray: 0.25 with a maxDistance of 10 is 2.5.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    return true;
}

}  // namespace qv::detail
