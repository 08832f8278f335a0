#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/TweenSlotTypes.h"

namespace qv {

// Internal to the tween library: where each target's list of tweens begins and ends (the list itself runs
// through the slots' extras). Open addressing with linear probing, at most half full; it grows to the
// most targets tweened at once and stays there, so steady play allocates nothing.
class TweenTargetTable {
  public:
    struct List {
        uint32_t head = kNoSlot;
        uint32_t tail = kNoSlot;
    };

    // The target's list, or null when it has none. Valid until the next Add or Erase.
    List* Find(ObjectId target) {
        if (_used == 0) return nullptr;
        Bucket& b = _buckets[Slot(target)];
        return b.target.IsNull() ? nullptr : &b.list;
    }
    // The target's list, added empty when it had none. Valid until the next Add or Erase.
    List& Add(ObjectId target) {
        if ((_used + 1) * 2 > _buckets.size()) Grow();
        Bucket& b = _buckets[Slot(target)];
        if (b.target.IsNull()) {
            b.target = target;
            ++_used;
        }
        return b.list;
    }
    // Forgets a target (whose list has become empty).
    void Erase(ObjectId target);
    size_t Size() const { return _used; }

  private:
    struct Bucket {
        ObjectId target;  // null: free
        List list;
    };

    static uint64_t Bits(ObjectId id) { return (uint64_t{id.index} << 32) | id.generation; }
    size_t Home(ObjectId target) const {
        return static_cast<size_t>((Bits(target) * 0x9E3779B97F4A7C15ull) >> _shift);
    }
    // The bucket holding target, or the free one where it belongs.
    size_t Slot(ObjectId target) const {
        const size_t mask = _buckets.size() - 1;
        const uint64_t want = Bits(target);
        size_t i = Home(target);
        while (!_buckets[i].target.IsNull() && Bits(_buckets[i].target) != want) i = (i + 1) & mask;
        return i;
    }
    void Grow();

    std::vector<Bucket> _buckets;  // a power of two of them
    size_t _used = 0;
    unsigned _shift = 64;
};

}  // namespace qv
