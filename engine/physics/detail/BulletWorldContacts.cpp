// Pair rules and touching pairs: which pairs Bullet's broadphase keeps and which reach its narrow phase,
// and, after each step, the exact test of the kept trigger pairs.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/Overlap.h"

namespace qv::detail {
namespace {

// Collision objects carry their collider's index; a body without a shaping collider carries -1.
int IndexOf(const btCollisionObject* o) {
    return o->getUserIndex();
}
int IndexOf(const btBroadphaseProxy* p) {
    return IndexOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

}  // namespace

bool BulletWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const int a = IndexOf(p0), b = IndexOf(p1);
    return a >= 0 && b >= 0 && _world.KeepsPair(a, b);
}

bool BulletWorld::Dispatcher::needsCollision(const btCollisionObject* o0, const btCollisionObject* o1) {
    const int a = IndexOf(o0), b = IndexOf(o1);
    return a >= 0 && b >= 0 && _world.NeedsNarrowPhase(a, b) && btCollisionDispatcher::needsCollision(o0, o1);
}

// Nothing between two static colliders, nothing inside one body or object, trigger pairs only when one
// side has a body, solid pairs only when one side is dynamic.
bool BulletWorld::KeepsPair(int a, int b) const {
    const ColliderRecord& x = Rec(a);
    const ColliderRecord& y = Rec(b);
    if (x.body >= 0 && x.body == y.body) return false;
    if (ColliderAt(a).gameObject() == ColliderAt(b).gameObject()) return false;
    if (IsTrigger(a) || IsTrigger(b)) return x.body >= 0 || y.body >= 0;
    return (x.primary && Bod(x.body).dynamic) || (y.primary && Bod(y.body).dynamic);
}

// Trigger pairs and colliders that only follow a body stay out of Bullet's narrow phase.
bool BulletWorld::NeedsNarrowPhase(int a, int b) const {
    if (IsTrigger(a) || IsTrigger(b)) return false;
    const ColliderRecord& x = Rec(a);
    const ColliderRecord& y = Rec(b);
    return !((x.body >= 0 && !x.primary) || (y.body >= 0 && !y.primary));
}

void BulletWorld::FindTouching() {
    const btBroadphasePairArray& pairs = _broadphase->getOverlappingPairCache()->getOverlappingPairArray();
    for (int k = 0; k < pairs.size(); ++k) {
        const int a = IndexOf(pairs[k].m_pProxy0), b = IndexOf(pairs[k].m_pProxy1);
        if (a < 0 || b < 0 || (!IsTrigger(a) && !IsTrigger(b))) continue;
        if (Overlaps(Rec(a).world, Rec(b).world))
            _tracker.AddTouching(ColliderAt(a).Id(), ColliderAt(b).Id());
    }
}

}  // namespace qv::detail
