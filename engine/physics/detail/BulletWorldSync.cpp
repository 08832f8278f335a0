// Transform sync: transforms moved by code are pushed into Bullet before each step and before the first
// query of a frame; dynamic bodies are pulled back into their transforms after each step. A transform's
// version tells whether it moved since the last push.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/BulletWorld.h"

namespace qv::detail {

void BulletWorld::Simulate(float seconds) {
    PushTransforms();
    _dynamics->stepSimulation(seconds, 0, seconds);
    for (size_t i = 0; i < _bodies.size(); ++i)
        if (_bodies[i].body) PullBody(static_cast<int>(i));
    // Colliders that follow a body (or a child of one) move with it now.
    for (size_t i = 0; i < _colliders.size(); ++i)
        if (_columns.collider[i] && !_colliders[i].primary) PushCollider(static_cast<int>(i));
    _dynamics->computeOverlappingPairs();
    _stale = false;
}

void BulletWorld::PushTransforms() {
    for (size_t i = 0; i < _bodies.size(); ++i)
        if (_bodies[i].body) PushBody(static_cast<int>(i));
    for (size_t i = 0; i < _colliders.size(); ++i)
        if (_columns.collider[i] && !_colliders[i].primary) PushCollider(static_cast<int>(i));
}

// Queries see code-moved transforms from the first query of each frame on.
void BulletWorld::SyncForQuery() {
    const uint64_t frame = Engine::HasInstance() ? Time::FrameCount() : 0;
    if (!_stale && frame == _syncedFrame) return;
    PushTransforms();
    _stale = false;
    _syncedFrame = frame;
}

void BulletWorld::SyncTransforms() {
    PushTransforms();
    _stale = false;
}

void BulletWorld::PushCollider(int i) {
    ColliderRecord& rec = Rec(i);
    const Collider& collider = ColliderAt(i);
    const Transform& t = *collider.transform();
    if (t.Version() == rec.version) return;
    UpdateShape(i, t);
    rec.version = t.Version();
    const Vec3 center = t.TransformPoint(collider.Center());
    rec.object->setWorldTransform(btTransform(ToBt(t.Rotation()), ToBt(center)));
    _dynamics->updateSingleAabb(rec.object.get());
}

void BulletWorld::PushBody(int b) {
    BodyRecord& rec = Bod(b);
    const Transform& t = *rec.body->transform();
    if (t.Version() == rec.version) return;
    const bool first = rec.version == kUnsynced;
    Vec3 center = t.Position();
    if (rec.primary >= 0) {
        UpdateShape(rec.primary, t);  // may refresh the body, which resets the version
        center = t.TransformPoint(ColliderAt(rec.primary).Center());
        Rec(rec.primary).version = t.Version();
    }
    const Quat rot = t.Rotation();
    rec.localOffset = glm::inverse(rot) * (center - t.Position());
    btRigidBody& rb = *rec.rigid;
    const btTransform pose(ToBt(rot), ToBt(center));
    rb.setWorldTransform(pose);
    // A kinematic body keeps its previous pose for interpolation, so Bullet derives its velocity.
    if (rec.dynamic || first) rb.setInterpolationWorldTransform(pose);
    _dynamics->updateSingleAabb(&rb);
    rec.version = t.Version();
}

void BulletWorld::PullBody(int b) {
    BodyRecord& rec = Bod(b);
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
    const Vec3 position = FromBt(pose.getOrigin()) - rot * rec.localOffset;
    if (rec.body->FreezeRotation()) {
        t.SetPosition(position);
    } else {
        t.SetPositionAndRotation(position, rot);
    }
    rec.version = t.Version();
    if (rec.primary >= 0) {
        UpdateShape(rec.primary, t);
        Rec(rec.primary).version = t.Version();
    }
    _dynamics->updateSingleAabb(&rb);
}

}  // namespace qv::detail
