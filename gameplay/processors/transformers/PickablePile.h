#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace qv {

class Pickable;

// The items a building has piled, oldest at the bottom. The building hands them out, but they belong
// to their pools: an item that has left the pile by any other route since it was piled (back in its
// pool, perhaps taken again by someone else, or destroyed) is dropped from the pile and never handed
// out a second time.
class PickablePile {
  public:
    void Reserve(size_t capacity) { _items.reserve(capacity); }

    void Push(Pickable* pickable);
    // The newest item still held, taken off the pile; null when there is none.
    Pickable* Pop();
    // Items still held.
    int Count() const;
    bool Empty() const { return Count() == 0; }
    // The item in the given slot (0: the bottom) among those still held, or null.
    Pickable* At(int index) const;
    // Every item still held goes back to its pool and the pile is left empty. Items being destroyed
    // (with their scene) are only forgotten.
    void ReleaseAll();

  private:
    struct Entry {
        Ref<Pickable> item;
        uint32_t activation = 0;
    };
    static bool Holds(const Entry& entry);
    void ForgetGone() const;

    mutable std::vector<Entry> _items;
};

}  // namespace qv
