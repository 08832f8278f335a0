/*
 * Stores the facts about each collider in parallel columns and scans them for bounding spheres
 * that reach a query sphere. Grow adds a free entry to every column at once, which keeps one index
 * valid in all of them; SetBounds and Clear then fill and free it in place. A scan first marks
 * each entry with 1 or 0, and Reaching packs the marked indices into a list.
 */
#include "engine/physics/detail/ColliderColumns.h"

namespace qv::detail {

void ColliderColumns::Grow() {
    collider.push_back(nullptr);
    trigger.push_back(0);
    layerBit.push_back(0);
    x.push_back(0);
    y.push_back(0);
    z.push_back(0);
    radius.push_back(0);
}

// The old bounds may stay, since a zero layerBit fails every mask.
void ColliderColumns::Clear(size_t i) {
    collider[i] = nullptr;
    trigger[i] = 0;
    layerBit[i] = 0;
}

void ColliderColumns::SetBounds(size_t i, const Vec3& center, float boundingRadius, uint32_t layer) {
    x[i] = center.x;
    y[i] = center.y;
    z[i] = center.z;
    radius[i] = boundingRadius;
    layerBit[i] = layer;
}

// Which bounding spheres reach the query sphere, in a pass without branches.
size_t ColliderColumns::MarkReaching(size_t begin, size_t end, const Vec3& center, float sphereRadius,
                                     uint32_t layerMask, bool skipTriggers, uint32_t* marks) const {
    const uint32_t skip = skipTriggers ? 1u : 0u;
    size_t count = 0;
    for (size_t i = begin; i < end; ++i) {
        const float dx = x[i] - center.x, dy = y[i] - center.y, dz = z[i] - center.z;
        const float reach = radius[i] + sphereRadius;
        const uint32_t pass = static_cast<uint32_t>(dx * dx + dy * dy + dz * dz <= reach * reach) &
                              static_cast<uint32_t>((layerBit[i] & layerMask) != 0) &
                              static_cast<uint32_t>((trigger[i] & skip) == 0);
        marks[i - begin] = pass;
        count += pass;
    }
    return count;
}

std::span<const uint32_t> ColliderColumns::Reaching(const Vec3& center, float sphereRadius,
                                                    uint32_t layerMask, bool skipTriggers) {
    const size_t n = x.size();
    _pass.resize(n);
    _hits.resize(n);
    MarkReaching(0, n, center, sphereRadius, layerMask, skipTriggers, _pass.data());
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) {
        // Each index is written but kept only if count moves on: marks 0, 1, 1 leave 1, 2 in _hits
        // with count 2.
        _hits[count] = static_cast<uint32_t>(i);
        count += _pass[i];
    }
    return {_hits.data(), count};
}

}  // namespace qv::detail
