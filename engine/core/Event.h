#pragma once
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/HandlerScope.h"
#include "engine/core/InplaceFunction.h"
#include "engine/core/Object.h"

namespace qv {

// Multicast event. Handlers run in subscription order. A member handler is identified by
// (object, method), so Unsubscribe removes exactly it. Subscribing during a raise takes effect for the
// next raise; unsubscribing during a raise skips the handler if it has not run yet. Handlers whose
// engine object has been destroyed are skipped. A raise is a HandlerScope: outside a frame, what its
// handlers destroy or load goes when the outermost call ends, never while the event (or its owner) is
// still in use.
template <class... Args>
class Event {
  public:
    using Handler = InplaceFunction<void(Args...), 32>;
    using Token = uint64_t;

    template <auto Method, class T>
    void Subscribe(T* obj) {
        Slot s;
        s.target = obj;
        s.thunk = &Thunk<Method, T>;
        if constexpr (std::is_base_of_v<Object, T>) {
            s.owner = obj->Id();
        } else if constexpr (std::is_polymorphic_v<T>) {
            // Subscribed through an interface: the object behind it still decides whether it is alive.
            if (auto* o = dynamic_cast<Object*>(obj)) s.owner = o->Id();
        }
        s.token = ++_nextToken;
        _slots.push_back(std::move(s));
    }

    template <auto Method, class T>
    void Unsubscribe(T* obj) {
        for (auto& s : _slots) {
            if (!s.removed && s.target == obj && s.thunk == &Thunk<Method, T>) {
                Remove(s);
                return;
            }
        }
    }

    template <auto Method, class T>
    bool IsSubscribed(T* obj) const {
        for (const auto& s : _slots)
            if (!s.removed && s.target == obj && s.thunk == &Thunk<Method, T>) return true;
        return false;
    }

    Token Subscribe(Handler handler) {
        Slot s;
        s.handler = std::move(handler);
        s.token = ++_nextToken;
        _slots.push_back(std::move(s));
        return s.token;
    }

    void Unsubscribe(Token token) {
        for (auto& s : _slots) {
            if (!s.removed && s.token == token) {
                Remove(s);
                return;
            }
        }
    }

    void Clear() {
        for (auto& s : _slots) Remove(s);
    }

    size_t Count() const {
        size_t n = 0;
        for (const auto& s : _slots) n += s.removed ? 0 : 1;
        return n;
    }

    void Raise(Args... args) {
        HandlerScope handlers;
        const size_t count = _slots.size();
        ++_raising;
        for (size_t i = 0; i < count; ++i) {
            // Index access: handlers may append to _slots while we run.
            if (_slots[i].removed) continue;
            if (!_slots[i].owner.IsNull() && !ObjectTable::Get(_slots[i].owner)) continue;
            if (_slots[i].thunk) {
                _slots[i].thunk(_slots[i].target, args...);
            } else {
                Handler h = _slots[i].handler;  // the slot may move if a handler subscribes
                h(args...);
            }
        }
        if (--_raising == 0 && _dirty) Compact();
    }

    void operator()(Args... args) { Raise(args...); }

  private:
    struct Slot {
        void* target = nullptr;
        void (*thunk)(void*, Args...) = nullptr;
        Handler handler;
        ObjectId owner;
        Token token = 0;
        bool removed = false;
    };

    template <auto Method, class T>
    static void Thunk(void* obj, Args... args) {
        (static_cast<T*>(obj)->*Method)(args...);
    }

    void Remove(Slot& s) {
        s.removed = true;
        s.handler.Reset();
        if (_raising) {
            _dirty = true;
        } else {
            Compact();
        }
    }

    void Compact() {
        std::erase_if(_slots, [](const Slot& s) { return s.removed; });
        _dirty = false;
    }

    std::vector<Slot> _slots;
    Token _nextToken = 0;
    int _raising = 0;
    bool _dirty = false;
};

}  // namespace qv
