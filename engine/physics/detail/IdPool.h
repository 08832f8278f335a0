#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv::detail {

// Hands out slot indices with a generation each, for ids like ColliderId and BodyId. A freed index is
// reused first (most recent first) under a new generation, so the tables indexed by it stay dense and
// an id kept past its release is detected as stale.
template <class Id>
class IdPool {
  public:
    Id Allocate() {
        uint32_t index;
        if (_freeHead != kNone) {
            index = _freeHead;
            _freeHead = _slots[index].nextFree;
        } else {
            index = static_cast<uint32_t>(_slots.size());
            _slots.push_back({});
        }
        _slots[index].nextFree = kLive;
        ++_live;
        return {index, _slots[index].generation};
    }

    // Ignores null and stale ids.
    void Free(Id id) {
        if (!Valid(id)) return;
        Slot& s = _slots[id.index];
        if (++s.generation == 0) s.generation = 1;
        s.nextFree = _freeHead;
        _freeHead = id.index;
        --_live;
    }

    bool Valid(Id id) const {
        if (id.index >= _slots.size()) return false;
        const Slot& s = _slots[id.index];
        return s.generation == id.generation && s.nextFree == kLive;
    }
    // Indices handed out so far, live or free: the size of the tables they index.
    uint32_t Capacity() const { return static_cast<uint32_t>(_slots.size()); }
    size_t LiveCount() const { return _live; }

  private:
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr uint32_t kLive = UINT32_MAX - 1;
    struct Slot {
        uint32_t generation = 1;
        uint32_t nextFree = kNone;  // kLive while the index is handed out
    };
    std::vector<Slot> _slots;
    uint32_t _freeHead = kNone;
    size_t _live = 0;
};

}  // namespace qv::detail
