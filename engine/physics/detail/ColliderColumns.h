#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/MathUtil.h"

namespace qv {
class Collider;
}

namespace qv::detail {

// What the world knows of each collider that queries and pair rules read all the time, one column per
// fact, by collider id index: the collider itself, its trigger flag, its layer bit and its bounding
// sphere. For a few hundred colliders a flat scan of the columns beats walking the broadphase tree with
// a large sphere.
struct ColliderColumns {
    std::vector<Collider*> collider;  // null for a free index
    std::vector<uint32_t> trigger;
    std::vector<uint32_t> layerBit;  // 0 for a free index, so no mask matches it
    std::vector<float> x, y, z, radius;

    void Grow();
    void Clear(size_t i);
    void SetBounds(size_t i, const Vec3& center, float boundingRadius, uint32_t layer);

    // The indices whose bounding sphere reaches the sphere and that pass the filters, in index order.
    // The span lives until the next call.
    std::span<const uint32_t> Reaching(const Vec3& center, float sphereRadius, uint32_t layerMask,
                                       bool skipTriggers);

  private:
    std::vector<uint32_t> _pass;  // scratch of Reaching
    std::vector<uint32_t> _hits;
};

}  // namespace qv::detail
