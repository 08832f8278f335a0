#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace qv {

// First-in-first-out queue on one growing buffer: once it has reached its peak size, pushing and popping
// never allocate (a std::deque frees and reallocates its blocks as it cycles).
template <class E>
class RingQueue {
  public:
    size_t Count() const { return _count; }
    bool Empty() const { return _count == 0; }
    size_t Capacity() const { return _items.size(); }

    void Push(E item) {
        if (_count == _items.size()) Grow(_items.empty() ? 8 : _items.size() * 2);
        _items[(_head + _count) % _items.size()] = std::move(item);
        ++_count;
    }
    // The oldest item; the queue must not be empty.
    E Pop() {
        E item = std::move(_items[_head]);
        _items[_head] = E();
        _head = (_head + 1) % _items.size();
        --_count;
        return item;
    }
    // The i-th oldest item.
    const E& At(size_t i) const { return _items[(_head + i) % _items.size()]; }

    void Clear() {
        for (size_t i = 0; i < _count; ++i) _items[(_head + i) % _items.size()] = E();
        _head = 0;
        _count = 0;
    }
    void Reserve(size_t capacity) {
        if (capacity > _items.size()) Grow(capacity);
    }

  private:
    void Grow(size_t capacity) {
        std::vector<E> items(capacity);
        for (size_t i = 0; i < _count; ++i) items[i] = std::move(_items[(_head + i) % _items.size()]);
        _items = std::move(items);
        _head = 0;
    }

    std::vector<E> _items;
    size_t _head = 0;
    size_t _count = 0;
};

}  // namespace qv
