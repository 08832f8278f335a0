#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/physics/QueryTriggers.h"
#include "engine/physics/RaycastHit.h"

namespace qv {

class Collider;

// Queries on the running engine's physics world.
class Physics {
  public:
    // Fills out with every collider touching the sphere (triggers included unless told otherwise).
    static int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                             uint32_t layerMask = kAllLayers,
                             QueryTriggers triggers = QueryTriggers::Collide);
    // The nearest collider along the ray (triggers ignored unless told otherwise).
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = 1000.f, uint32_t layerMask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    static Vec3 Gravity();
    static void SetGravity(const Vec3& gravity);
    static void SyncTransforms();
};

}  // namespace qv
