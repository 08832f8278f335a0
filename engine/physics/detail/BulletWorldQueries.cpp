// Queries: sphere overlaps scan the colliders' bounding spheres, then test the exact shapes; rays go
// through Bullet's broadphase.
#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/Overlap.h"

namespace qv::detail {
namespace {

// Rejects colliders by layer and trigger flag before Bullet tests the ray against their shapes, so
// a filtered collider can't hide an accepted one behind it. The base class keeps the nearest hit.
struct ClosestAccepted final : btCollisionWorld::ClosestRayResultCallback {
    ClosestAccepted(const btVector3& from, const btVector3& to, const ColliderColumns& columns, uint32_t mask,
                    QueryTriggers triggers)
        : ClosestRayResultCallback(from, to), columns(columns), mask(mask), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const int i = static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex();
        // A body without a shaping collider has index -1, which as a size_t would read far outside
        // the columns.
        if (i < 0) return false;
        const size_t at = static_cast<size_t>(i);
        if (!(mask & (1u << columns.collider[at]->Layer()))) return false;
        return !(columns.trigger[at] && triggers == QueryTriggers::Ignore);
    }
    const ColliderColumns& columns;
    uint32_t mask;
    QueryTriggers triggers;
};

}  // namespace

int BulletWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                               uint32_t layerMask, QueryTriggers triggers) {
    SyncForQuery();
    out.clear();
    // Written as a negation so that NaN is refused along with negative radii; zero passes and
    // tests a point.
    if (!(radius >= 0.f)) return 0;
    // The span points into scratch memory of _columns, so no other Reaching call may run inside
    // this loop.
    for (const uint32_t i : _columns.Reaching(center, radius, layerMask, triggers == QueryTriggers::Ignore))
        if (TouchesSphere(i, center, radius)) out.push_back(_columns.collider[i]);
    return static_cast<int>(out.size());
}

Collider* BulletWorld::FindInSphere(const Vec3& center, float radius, ColliderVisitor visit,
                                    uint32_t layerMask, QueryTriggers triggers) {
    SyncForQuery();
    if (!(radius >= 0.f)) return nullptr;
    // The visitor may run queries of its own: nothing here is shared with them.
    const int64_t at = _columns.FirstReaching(
        center, radius, layerMask, triggers == QueryTriggers::Ignore,
        [&](uint32_t i) { return TouchesSphere(i, center, radius) && visit(_columns.collider[i]); });
    // This is the first collider in index order that visit accepted, not the nearest one.
    return at < 0 ? nullptr : _columns.collider[static_cast<size_t>(at)];
}

bool BulletWorld::TouchesSphere(uint32_t i, const Vec3& center, float radius) const {
    const ColliderColumns& c = _columns;
    const float dx = c.x[i] - center.x, dy = c.y[i] - center.y, dz = c.z[i] - center.z;
    const float inner = radius - c.radius[i];  // bounding sphere wholly inside: no exact test needed
    // With radius 5 and a bounding radius of 1, inner is 4, so a center 3 away passes as 9 <= 16.
    // Without the sign test, radius 1 against a bounding radius of 3 would give -2, whose square 4
    // would accept a center 1 away without the exact test.
    return (inner >= 0.f && dx * dx + dy * dy + dz * dz <= inner * inner) ||
           SphereOverlaps(_colliders[i].world, center, radius);
}

bool BulletWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                          uint32_t layerMask, QueryTriggers triggers) {
    SyncForQuery();
    const float length = glm::length(direction);
    if (!(length > 0.f) || !(maxDistance > 0.f)) return false;
    // The cap keeps the end point finite when maxDistance is infinite.
    maxDistance = std::min(maxDistance, 1e6f);
    const Vec3 to = origin + direction / length * maxDistance;
    ClosestAccepted cb(ToBt(origin), ToBt(to), _columns, layerMask, triggers);
    _dynamics->rayTest(ToBt(origin), ToBt(to), cb);
    if (!cb.hasHit()) return false;
    hit.collider = _columns.collider[static_cast<size_t>(cb.m_collisionObject->getUserIndex())];
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld);
    // The fraction runs along the capped segment, so 0.25 of a 40 unit ray gives 10.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    return true;
}

}  // namespace qv::detail
