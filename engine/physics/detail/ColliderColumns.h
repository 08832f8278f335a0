#pragma once
#include <algorithm>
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

    // Calls visit(index) for the indices Reaching would list, in order, until it returns true; returns
    // that index, or -1. Works in blocks, so stopping early spares the rest of the scan.
    template <class Visit>
    int64_t FirstReaching(const Vec3& center, float sphereRadius, uint32_t layerMask, bool skipTriggers,
                          Visit&& visit) const;

  private:
    static constexpr size_t kBlock = 64;
    // Marks which indices of [begin, end) reach the sphere and pass the filters; returns the count.
    size_t MarkReaching(size_t begin, size_t end, const Vec3& center, float sphereRadius, uint32_t layerMask,
                        bool skipTriggers, uint32_t* marks) const;

    std::vector<uint32_t> _pass;  // scratch of Reaching
    std::vector<uint32_t> _hits;
};

template <class Visit>
int64_t ColliderColumns::FirstReaching(const Vec3& center, float sphereRadius, uint32_t layerMask,
                                       bool skipTriggers, Visit&& visit) const {
    uint32_t marks[kBlock];
    const size_t n = x.size();
    for (size_t begin = 0; begin < n; begin += kBlock) {
        const size_t end = std::min(n, begin + kBlock);
        if (MarkReaching(begin, end, center, sphereRadius, layerMask, skipTriggers, marks) == 0) continue;
        for (size_t i = begin; i < end; ++i)
            if (marks[i - begin] && visit(static_cast<uint32_t>(i))) return static_cast<int64_t>(i);
    }
    return -1;
}

}  // namespace qv::detail
