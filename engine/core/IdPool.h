#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv {

// Small by-value id: slot index plus generation. Generation 0 is never issued, so a default id is null,
// and an id kept past its slot's release never resolves again, not even to whatever reuses the slot.
// The tag keeps ids of different tables apart.
template <class Tag>
struct SlotId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsNull() const { return generation == 0; }
    friend bool operator==(SlotId, SlotId) = default;
};

struct NoSlotValue {};

// Hands out ids into one slot table, each slot holding a Value (nothing by default). A freed index is
// reused first (most recent first) under a new generation, so tables indexed by it stay dense and an id
// kept past its release is detected as stale. Engine objects and the physics world's colliders and
// bodies are numbered by it.
template <class Id, class Value = NoSlotValue>
class IdPool {
  public:
    Id Allocate(Value value = {}) {
        uint32_t index;
        if (_freeHead != kNone) {
            index = _freeHead;
            _freeHead = _slots[index].nextFree;
        } else {
            index = static_cast<uint32_t>(_slots.size());
            _slots.push_back({});
        }
        Slot& s = _slots[index];
        s.nextFree = kLive;
        s.value = value;
        ++_live;
        return {index, s.generation};
    }

    // Ignores null and stale ids.
    void Free(Id id) {
        if (!Valid(id)) return;
        Slot& s = _slots[id.index];
        if (++s.generation == 0) s.generation = 1;
        s.nextFree = _freeHead;
        s.value = {};
        _freeHead = id.index;
        --_live;
    }

    bool Valid(Id id) const {
        if (id.index >= _slots.size()) return false;
        const Slot& s = _slots[id.index];
        return s.generation == id.generation && s.nextFree == kLive;
    }
    // The value of a live id; fallback for a null, stale or freed one.
    Value Get(Id id, Value fallback = {}) const { return Valid(id) ? _slots[id.index].value : fallback; }

    // Indices handed out so far, live or free: the size of the tables they index.
    uint32_t Capacity() const { return static_cast<uint32_t>(_slots.size()); }
    size_t LiveCount() const { return _live; }

  private:
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr uint32_t kLive = UINT32_MAX - 1;
    struct Slot {
        uint32_t generation = 1;
        uint32_t nextFree = kNone;  // kLive while the index is handed out
        [[no_unique_address]] Value value{};
    };
    std::vector<Slot> _slots;
    uint32_t _freeHead = kNone;
    size_t _live = 0;
};

}  // namespace qv
