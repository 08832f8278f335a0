#pragma once
#include <cstdint>
#include <vector>

#include <type_traits>

#include "engine/core/MathUtil.h"
#include "engine/physics/QueryTriggers.h"
#include "engine/physics/RaycastHit.h"

namespace qv {

class Collider;

// Queries on the running engine's physics world.
class Physics {
  public:
    using VisitFn = bool (*)(void* context, Collider* collider);

    // Fills out with every collider touching the sphere (triggers included unless told otherwise).
    static int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                             uint32_t layerMask = kAllLayers,
                             QueryTriggers triggers = QueryTriggers::Collide);
    // Offers visit the colliders OverlapSphere would list, in its order, until it returns true; returns
    // that collider, or null when it never did. For scans that want the first match of many.
    template <class Visit>
    static Collider* FindInSphere(const Vec3& center, float radius, Visit&& visit,
                                  uint32_t layerMask = kAllLayers,
                                  QueryTriggers triggers = QueryTriggers::Collide) {
        using V = std::remove_reference_t<Visit>;
        auto call = [](void* context, Collider* c) -> bool { return (*static_cast<V*>(context))(c); };
        return FindInSphere(center, radius, call, const_cast<void*>(static_cast<const void*>(&visit)),
                            layerMask, triggers);
    }
    // The nearest collider along the ray (triggers ignored unless told otherwise).
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = 1000.f, uint32_t layerMask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    static Vec3 Gravity();
    static void SetGravity(const Vec3& gravity);
    static void SyncTransforms();

  private:
    static Collider* FindInSphere(const Vec3& center, float radius, VisitFn visit, void* context,
                                  uint32_t layerMask, QueryTriggers triggers);
};

}  // namespace qv
