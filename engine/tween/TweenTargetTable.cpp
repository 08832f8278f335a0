/*
 * Growth and deletion for a linear-probed hash table; both must keep every entry reachable from
 * its home without crossing a free bucket.
 */
#include "engine/tween/TweenTargetTable.h"

#include <utility>

namespace qv {

namespace {
constexpr size_t kFirstBuckets = 64;
}  // namespace

void TweenTargetTable::Grow() {
    std::vector<Bucket> old = std::move(_buckets);
    const size_t size = old.empty() ? kFirstBuckets : old.size() * 2;
    _buckets.assign(size, Bucket{});
    _shift = 64;
    // Ends at 58 for 64 buckets, so Home yields 6 bits; Slot below needs it set.
    for (size_t s = size; s > 1; s >>= 1) --_shift;
    for (const Bucket& b : old)
        if (!b.target.IsNull()) _buckets[Slot(b.target)] = b;
}

// Backward-shift deletion: later buckets of the same probe run move up, so lookups need no tombstones.
void TweenTargetTable::Erase(ObjectId target) {
    if (_used == 0) return;
    size_t hole = Slot(target);
    if (_buckets[hole].target.IsNull()) return;
    const size_t mask = _buckets.size() - 1;
    for (size_t i = (hole + 1) & mask; !_buckets[i].target.IsNull(); i = (i + 1) & mask) {
        // Moves only entries whose probe path crosses the hole: home 62, hole 63, i = 1 of 64
        // gives 3 >= 2.
        if (((i - Home(_buckets[i].target)) & mask) >= ((i - hole) & mask)) {
            _buckets[hole] = _buckets[i];
            hole = i;
        }
    }
    _buckets[hole] = Bucket{};
    --_used;
}

}  // namespace qv
