/*
 * Forwards static calls to the engine's single physics world, fetched anew each time through
 * PhysicsWorld::Get, so even reading Gravity creates the world if none exists yet.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace qv {

int Physics::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                           QueryTriggers triggers) {
    return PhysicsWorld::Get().OverlapSphere(center, radius, out, layerMask, triggers);
}

Collider* Physics::FindInSphere(const Vec3& center, float radius, VisitFn visit, void* context,
                                uint32_t layerMask, QueryTriggers triggers) {
    // The visitor borrows context, which the template overload points at the caller's own
    // callable, so it must not be kept past this call.
    return PhysicsWorld::Get().FindInSphere(center, radius, ColliderVisitor{visit, context}, layerMask,
                                            triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggers triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

Vec3 Physics::Gravity() {
    return PhysicsWorld::Get().Gravity();
}

void Physics::SetGravity(const Vec3& gravity) {
    // Bodies with UseGravity off stay at zero, as their Bullet flag opts them out of the world's
    // value.
    PhysicsWorld::Get().SetGravity(gravity);
}

void Physics::SyncTransforms() {
    // Call between moving an object and querying again in the same frame, or the query may see the
    // old pose.
    PhysicsWorld::Get().SyncTransforms();
}

}  // namespace qv
