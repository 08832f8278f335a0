#include "engine/physics/detail/BulletWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletConvert.h"

namespace qv::detail {
namespace {

// The nearest RigidBody at or above the collider's object, enabled or not.
const RigidBody* NearestBody(const Collider& collider) {
    // The walk starts at the collider's own object, so a body there wins over one on a parent.
    for (const Transform* t = collider.transform(); t; t = t->Parent())
        if (const RigidBody* b = t->gameObject()->GetComponent<RigidBody>()) return b;
    return nullptr;
}

bool AtOrBelow(const Transform& t, const Transform& subtree) {
    return &t == &subtree || t.IsChildOf(&subtree);
}

}  // namespace

BulletWorld::BulletWorld()
    : _config(std::make_unique<btDefaultCollisionConfiguration>()),
      _dispatcher(std::make_unique<Dispatcher>(_config.get(), *this)),
      _broadphase(std::make_unique<SplitBroadphase>()),
      _filter(std::make_unique<PairFilter>(*this)),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _dynamics(std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                          _config.get())),
      _emptyShape(std::make_unique<btEmptyShape>()) {
    _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_filter.get());
    _broadphase->SetCleanupPercent(100);  // drop pairs whose boxes parted at once, not a few per step
    _dynamics->setForceUpdateAllAabbs(false);
    _dynamics->setGravity(btVector3(0, -9.81f, 0));
}

BulletWorld::~BulletWorld() {
    // Bullet's world still lists the objects the records own: take them out before both go.
    for (BodyRecord& b : _bodies)
        if (b.rigid && b.rigid->isInWorld()) _dynamics->removeRigidBody(b.rigid.get());
    // A primary collider may have no object at all, since Attach creates one only for the other
    // roles.
    for (ColliderRecord& c : _colliders)
        if (c.inWorld && !c.primary) _dynamics->removeCollisionObject(c.object.get());
}

Vec3 BulletWorld::Gravity() const {
    return FromBt(_dynamics->getGravity());
}

void BulletWorld::SetGravity(const Vec3& gravity) {
    _dynamics->setGravity(ToBt(gravity));
}

void BulletWorld::Step(float seconds) {
    Simulate(seconds);
    // FindTouching has to run between BeginStep and EndStep, and after Simulate has moved
    // everything. Dispatch follows once the step's pairs are complete.
    _tracker.BeginStep();
    FindTouching();
    _tracker.EndStep();
    _tracker.Dispatch();
}

// ---- colliders --------------------------------------------------------------------------------------

ColliderId BulletWorld::AddCollider(Collider& collider) {
    const ColliderId id = _colliderIds.Allocate();
    const int i = static_cast<int>(id.index);
    // An index equal to the size is a new slot, so both arrays grow together; a smaller one reuses
    // a slot that RemoveCollider reset.
    if (id.index == _colliders.size()) {
        _colliders.emplace_back();
        _columns.Grow();
    }
    _columns.collider[id.index] = &collider;
    _columns.trigger[id.index] = collider.IsTrigger() ? 1u : 0u;
    UpdateShape(i, *collider.transform());
    Attach(i, BodyIndexOf(NearestBody(collider)));
    _stale = true;
    return id;
}

void BulletWorld::RemoveCollider(ColliderId id) {
    if (!_colliderIds.Valid(id)) return;
    const int i = static_cast<int>(id.index);
    // Read now, because clearing the columns drops the collider pointer this id comes from.
    const ObjectId objectId = ColliderAt(i).Id();
    const int body = Rec(i).body;
    const bool primary = Rec(i).primary;
    Detach(i);
    Rec(i) = ColliderRecord{};
    _columns.Clear(id.index);
    _colliderIds.Free(id);
    if (primary) ReattachCollidersOf(body);  // another solid collider may take over
    // Out of the world first: exit handlers then see it gone and cannot pair it again.
    _tracker.RemoveCollider(objectId);
}

void BulletWorld::ColliderChanged(ColliderId id) {
    if (!_colliderIds.Valid(id)) return;
    ColliderRecord& rec = Rec(static_cast<int>(id.index));
    // An attached collider may be its body's shape, so the body's record is marked along with its
    // own.
    rec.version = kUnsynced;
    if (rec.body >= 0) Bod(rec.body).version = kUnsynced;
    _stale = true;
}

RigidBody* BulletWorld::AttachedBody(ColliderId id) const {
    if (!_colliderIds.Valid(id)) return nullptr;
    const int body = Rec(static_cast<int>(id.index)).body;
    return body >= 0 ? Bod(body).body : nullptr;
}

bool BulletWorld::Touching(const Collider& a, const Collider& b) const {
    return _tracker.Touching(a.Id(), b.Id());
}

// The index of the body, or -1 when it is not (or no longer) in the world.
int BulletWorld::BodyIndexOf(const RigidBody* body) const {
    // Callers pass the nearest body, so a collider under one that isn't in the world becomes
    // static, even if a farther parent has a body that is.
    return body && _bodyIds.Valid(body->WorldId()) ? static_cast<int>(body->WorldId().index) : -1;
}

// Puts the collider into Bullet's world as the body's shape, as an object moving with the body, or as a
// static object; does nothing when that is how it is already.
void BulletWorld::Attach(int i, int body) {
    ColliderRecord& rec = Rec(i);
    const Collider& collider = ColliderAt(i);
    const bool sameObject = body >= 0 && Bod(body).body->gameObject() == collider.gameObject();
    const bool primary = sameObject && !IsTrigger(i) && (Bod(body).primary < 0 || Bod(body).primary == i);
    if (rec.inWorld && rec.body == body && rec.primary == primary) return;
    Detach(i);
    rec.body = body;
    rec.primary = primary;
    rec.version = kUnsynced;
    rec.inWorld = true;
    if (primary) {
        Bod(body).primary = i;
        RefreshBody(body);
        return;
    }
    if (!rec.object) {
        rec.object = std::make_unique<btCollisionObject>();
        rec.object->setUserIndex(i);
    }
    int flags = body >= 0 ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (IsTrigger(i)) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rec.object->setCollisionFlags(flags);
    rec.object->setCollisionShape(rec.shape.get());
    rec.object->setActivationState(ISLAND_SLEEPING);  // moved by us, never by the solver
    const Transform& t = *collider.transform();
    rec.object->setWorldTransform(btTransform(ToBt(t.Rotation()), ToBt(t.TransformPoint(collider.Center()))));
    // Triggers seek pairs; static solids and solids that follow a body wait for dynamic shapes and triggers.
    const int group = btBroadphaseProxy::DefaultFilter | (IsTrigger(i) ? SplitBroadphase::kActiveGroup : 0);
    _dynamics->addCollisionObject(rec.object.get(), group, btBroadphaseProxy::AllFilter);
}

void BulletWorld::Detach(int i) {
    ColliderRecord& rec = Rec(i);
    if (!rec.inWorld) return;
    rec.inWorld = false;
    if (rec.primary) {
        rec.primary = false;
        // With primary at -1 the refresh swaps in the empty shape, so the collider's own shape can
        // be freed or replaced afterwards.
        Bod(rec.body).primary = -1;
        RefreshBody(rec.body);
    } else {
        _dynamics->removeCollisionObject(rec.object.get());
    }
}

// Attaches the colliders that moved with the body to whichever body they belong to now.
void BulletWorld::ReattachCollidersOf(int body) {
    // Goes in index order, so when a primary has gone, the lowest solid collider on the body's
    // object takes its place.
    for (size_t i = 0; i < _colliders.size(); ++i)
        if (_columns.collider[i] && _colliders[i].body == body)
            Attach(static_cast<int>(i), BodyIndexOf(NearestBody(*_columns.collider[i])));
}

// ---- bodies -----------------------------------------------------------------------------------------

BodyId BulletWorld::AddBody(RigidBody& body) {
    const BodyId id = _bodyIds.Allocate();
    const int b = static_cast<int>(id.index);
    if (id.index == _bodies.size()) _bodies.emplace_back();
    BodyRecord& rec = Bod(b);
    rec.body = &body;
    btRigidBody::btRigidBodyConstructionInfo info(body.Mass(), nullptr, _emptyShape.get(),
                                                  btVector3(1, 1, 1));
    rec.rigid = std::make_unique<btRigidBody>(info);
    rec.rigid->setUserIndex(-1);
    const btTransform pose(ToBt(body.transform()->Rotation()), ToBt(body.transform()->Position()));
    rec.rigid->setWorldTransform(pose);
    rec.rigid->setInterpolationWorldTransform(pose);
    RefreshBody(b);
    // The colliders at or below the body with no nearer body move with it from now on.
    const Transform& subtree = *body.transform();
    for (size_t i = 0; i < _colliders.size(); ++i) {
        const Collider* c = _columns.collider[i];
        if (!c || !AtOrBelow(*c->transform(), subtree)) continue;
        const RigidBody* nearest = NearestBody(*c);
        // The new id hasn't been returned to the caller yet, so BodyIndexOf can't be relied on for
        // this body and b is used directly.
        Attach(static_cast<int>(i), nearest == &body ? b : BodyIndexOf(nearest));
    }
    _stale = true;
    return id;
}

void BulletWorld::RemoveBody(BodyId id) {
    if (!_bodyIds.Valid(id)) return;
    const int b = static_cast<int>(id.index);
    _bodyIds.Free(id);  // colliders looking for their body skip it from now on
    // Detaching the primary runs RefreshBody on this record, so its body and rigid must still be
    // set here.
    ReattachCollidersOf(b);
    BodyRecord& rec = Bod(b);
    if (rec.rigid->isInWorld()) _dynamics->removeRigidBody(rec.rigid.get());
    rec = BodyRecord{};
    _stale = true;
}

void BulletWorld::BodyChanged(BodyId id) {
    if (!_bodyIds.Valid(id)) return;
    RefreshBody(static_cast<int>(id.index));
    _stale = true;
}

Vec3 BulletWorld::Velocity(BodyId id) const {
    return _bodyIds.Valid(id) ? FromBt(Bod(static_cast<int>(id.index)).rigid->getLinearVelocity())
                              : Vec3(0.f);
}

void BulletWorld::SetVelocity(BodyId id, const Vec3& velocity) {
    if (_bodyIds.Valid(id)) Bod(static_cast<int>(id.index)).rigid->setLinearVelocity(ToBt(velocity));
}

Vec3 BulletWorld::AngularVelocity(BodyId id) const {
    return _bodyIds.Valid(id) ? FromBt(Bod(static_cast<int>(id.index)).rigid->getAngularVelocity())
                              : Vec3(0.f);
}

void BulletWorld::SetAngularVelocity(BodyId id, const Vec3& velocity) {
    if (_bodyIds.Valid(id)) Bod(static_cast<int>(id.index)).rigid->setAngularVelocity(ToBt(velocity));
}

// Puts the body back into Bullet's world with its current shape and settings.
void BulletWorld::RefreshBody(int b) {
    BodyRecord& rec = Bod(b);
    const RigidBody& body = *rec.body;
    btRigidBody& rb = *rec.rigid;
    if (rb.isInWorld()) _dynamics->removeRigidBody(&rb);
    btCollisionShape* shape = rec.primary >= 0 ? Rec(rec.primary).shape.get() : _emptyShape.get();
    rb.setCollisionShape(shape);
    rb.setUserIndex(rec.primary);
    rec.dynamic = !body.IsKinematic();
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (!rec.dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rec.primary < 0) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags);
    btVector3 inertia(1, 1, 1);
    if (rec.primary >= 0 && rec.dynamic) shape->calculateLocalInertia(body.Mass(), inertia);
    rb.setMassProps(rec.dynamic ? body.Mass() : 0.f, rec.dynamic ? inertia : btVector3(0, 0, 0));
    rb.updateInertiaTensor();
    rb.setAngularFactor(body.FreezeRotation() ? 0.f : 1.f);
    rb.setFriction(body.Friction());
    rb.setDamping(0, 0);
    rb.setSleepingThresholds(0, 0);
    rb.setFlags(body.UseGravity() ? rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                  : rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Only a dynamic body's shape seeks pairs; kinematic and shapeless ones wait to be found.
    const int group = btBroadphaseProxy::DefaultFilter |
                      (rec.dynamic && rec.primary >= 0 ? SplitBroadphase::kActiveGroup : 0);
    _dynamics->addRigidBody(&rb, group, btBroadphaseProxy::AllFilter);
    rb.setGravity(body.UseGravity() ? _dynamics->getGravity() : btVector3(0, 0, 0));
    rb.forceActivationState(DISABLE_DEACTIVATION);
    rec.version = kUnsynced;
}

}  // namespace qv::detail
