/*
 * Merges each step's sorted set of touching pairs with the previous one, queues what began and
 * what ended, and delivers the calls later. The order is BeginStep, AddTouching for the pairs
 * found, EndStep, then Dispatch, which has to run before the next EndStep because queued enters
 * are positions in the pair list. A handler may lead back into RemoveCollider, so entries are
 * marked before they are delivered and ids are looked up again after a call.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace qv::detail {
namespace {

constexpr uint8_t kLo = 1, kHi = 2;

// The index fills the high half, so keys sort by index first: index 3, generation 2 packs to
// 0x0000000300000002.
uint64_t Pack(ObjectId id) {
    return (uint64_t{id.index} << 32) | id.generation;
}
ObjectId Unpack(uint64_t v) {
    return {static_cast<uint32_t>(v >> 32), static_cast<uint32_t>(v)};
}

Collider* Resolve(uint64_t packed) {
    return static_cast<Collider*>(ObjectTable::Get(Unpack(packed)));
}

// An object already destroyed (even deferred) or taken out of the world gets no new enter.
bool CanEnter(const Collider* c) {
    if (!c || !c->InPhysicsWorld()) return false;
    for (const Transform* t = c->transform(); t; t = t->Parent())
        if (t->gameObject()->DestroyPending()) return false;
    return true;
}

// Calls every component of the receiver's object; stops early if either side stops existing, or
// (for enters) once the pair is gone.
void Send(Collider& receiver, Collider& other, bool enter, const bool* pairAlive) {
    GameObject* go = receiver.gameObject();
    const ObjectId goId = go->Id(), otherId = other.Id();
    // Index and size are read afresh on each pass, since a handler may change the component list.
    for (size_t i = 0; i < go->Components().size(); ++i) {
        Component* c = go->Components()[i].get();
        if (!c->Created()) continue;
        if (enter) {
            c->OnTriggerEnter(other);
        } else {
            c->OnTriggerExit(other);
        }
        // The ids were copied before the loop because receiver, other and go may dangle here; only
        // a successful lookup of both allows another pass.
        if (!ObjectTable::Get(goId) || !ObjectTable::Get(otherId)) return;
        if (pairAlive && !*pairAlive) return;
    }
}

}  // namespace

ContactTracker::ContactTracker() {
    constexpr size_t kPairs = 1024, kEvents = 256;
    _current.reserve(kPairs);
    _pairs.reserve(kPairs);
    _next.reserve(kPairs);
    _exits.reserve(kEvents);
    _enters.reserve(kEvents);
}

ContactTracker::Key ContactTracker::MakeKey(ObjectId a, ObjectId b) {
    const uint64_t x = Pack(a), y = Pack(b);
    return x < y ? Key{x, y} : Key{y, x};
}

void ContactTracker::AddTouching(ObjectId a, ObjectId b) {
    _current.push_back(MakeKey(a, b));
}

// Walks both sorted lists together. With old pairs A, B, D and current pairs B, C, it queues an
// exit for A, keeps B with its entered bits, queues an enter for C at position 1 and an exit for
// D.
void ContactTracker::EndStep() {
    std::sort(_current.begin(), _current.end());
    // Duplicates have to go: once the first copy is dealt with, a second would look like a new
    // pair and queue another enter.
    _current.erase(std::unique(_current.begin(), _current.end()), _current.end());
    _next.clear();
    size_t i = 0, j = 0;
    while (i < _pairs.size() || j < _current.size()) {
        // Its exit was dealt with in RemoveCollider; if the two still touch, the key now counts as
        // new and gets a fresh enter.
        if (i < _pairs.size() && !_pairs[i].alive) {
            ++i;
        } else if (j == _current.size() || (i < _pairs.size() && _pairs[i].key < _current[j])) {
            _exits.push_back({_pairs[i].key, _pairs[i].entered, false});
            ++i;
        } else if (i == _pairs.size() || _current[j] < _pairs[i].key) {
            _enters.push_back({static_cast<uint32_t>(_next.size()), false});
            _next.push_back({_current[j], 0, true});
            ++j;
        } else {
            _next.push_back(_pairs[i]);
            ++i;
            ++j;
        }
    }
    _pairs.swap(_next);
}

void ContactTracker::Dispatch() {
    for (size_t i = 0; i < _exits.size(); ++i) {
        Exit& e = _exits[i];
        if (e.done) continue;
        e.done = true;
        DeliverExit(e.key, e.entered);
    }
    for (size_t i = 0; i < _enters.size(); ++i) {
        Enter& e = _enters[i];
        if (e.done) continue;
        e.done = true;
        DeliverEnter(_pairs[e.pair]);
    }
    _exits.clear();
    _enters.clear();
}

void ContactTracker::DeliverEnter(Pair& pair) {
    if (!pair.alive) return;
    Collider* lo = Resolve(pair.key.lo);
    Collider* hi = Resolve(pair.key.hi);
    if (!CanEnter(lo) || !CanEnter(hi)) return;
    // Set before the call, so that a removal inside the handler sees the bit and sends this side
    // its exit.
    pair.entered |= kLo;
    Send(*lo, *hi, true, &pair.alive);
    if (!pair.alive) return;
    lo = Resolve(pair.key.lo);
    hi = Resolve(pair.key.hi);
    if (!CanEnter(lo) || !CanEnter(hi)) return;
    pair.entered |= kHi;
    Send(*hi, *lo, true, &pair.alive);
}

void ContactTracker::DeliverExit(const Key& key, uint8_t entered) {
    if (entered & kLo) {
        Collider* lo = Resolve(key.lo);
        Collider* hi = Resolve(key.hi);
        // An exit needs only that both colliders exist; being inactive does not hold it back.
        if (lo && hi) Send(*lo, *hi, false, nullptr);
    }
    if (entered & kHi) {
        Collider* lo = Resolve(key.lo);
        Collider* hi = Resolve(key.hi);
        if (lo && hi) Send(*hi, *lo, false, nullptr);
    }
}

void ContactTracker::RemoveCollider(ObjectId id) {
    const uint64_t packed = Pack(id);
    // Exits already queued for this collider go now, while it still exists.
    for (size_t i = 0; i < _exits.size(); ++i) {
        Exit& e = _exits[i];
        if (e.done || (e.key.lo != packed && e.key.hi != packed)) continue;
        e.done = true;
        DeliverExit(e.key, e.entered);
    }
    for (size_t i = 0; i < _pairs.size(); ++i) {
        Pair& p = _pairs[i];
        if (!p.alive || (p.key.lo != packed && p.key.hi != packed)) continue;
        // The entry stays in place, which keeps the list sorted and the queued enter positions
        // right, and the cleared flag stops an enter under way for this pair.
        p.alive = false;
        DeliverExit(p.key, p.entered);
    }
}

size_t ContactTracker::TouchingCount() const {
    return static_cast<size_t>(
        std::count_if(_pairs.begin(), _pairs.end(), [](const Pair& p) { return p.alive; }));
}

bool ContactTracker::Touching(ObjectId a, ObjectId b) const {
    const Key k = MakeKey(a, b);
    auto it = std::lower_bound(_pairs.begin(), _pairs.end(), k,
                               [](const Pair& p, const Key& x) { return p.key < x; });
    return it != _pairs.end() && it->key == k && it->alive;
}

}  // namespace qv::detail
