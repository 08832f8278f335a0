#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace qv {
class Collider;
}

namespace qv::detail {

// Turns the set of touching collider pairs found after each step into enter and exit calls, the way
// sensor events work: pairs are gathered first, then delivered with every id checked again, because a
// handler may deactivate, destroy or create objects. Each side of a pair gets its exit only after its
// enter, and exactly once.
class ContactTracker {
  public:
    // Room for a busy scene up front, so that steady play never grows the lists.
    ContactTracker();
    void BeginStep() { _current.clear(); }
    void AddTouching(ObjectId a, ObjectId b);
    // Compares with the previous step and queues the changes.
    void EndStep();
    // Delivers the queued exits, then the queued enters.
    void Dispatch();
    // The collider leaves the world: its entered pairs get their exits now.
    void RemoveCollider(ObjectId id);

    size_t TouchingCount() const;
    bool Touching(ObjectId a, ObjectId b) const;

  private:
    struct Key {
        uint64_t lo, hi;
        friend bool operator==(const Key&, const Key&) = default;
        friend bool operator<(const Key& x, const Key& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; }
    };
    struct Pair {
        Key key;
        uint8_t entered = 0;  // bit 0: the lo side got its enter, bit 1: the hi side
        bool alive = true;
    };
    struct Exit {
        Key key;
        uint8_t entered;
        bool done;
    };
    struct Enter {
        uint32_t pair;
        bool done;
    };

    static Key MakeKey(ObjectId a, ObjectId b);
    void DeliverEnter(Pair& pair);
    void DeliverExit(const Key& key, uint8_t entered);

    std::vector<Key> _current;
    std::vector<Pair> _pairs;  // sorted by key; dead entries go at the next EndStep
    std::vector<Pair> _next;
    std::vector<Exit> _exits;
    std::vector<Enter> _enters;
};

}  // namespace qv::detail
