/*
 * Pools the tween slots and carries out the calls made on tweens through their handles. Allocate
 * takes an index from _free and lists it in _active; KillSlot makes its handles stale and queues a
 * top-level one in _dead; FlushDead resets it once no call is busy. A slot that _active still
 * lists then waits in _retired until Compact drops the entry and frees it. The controls resolve
 * the handle first and do nothing when it is stale, and those that can run callbacks hold a
 * BusyScope so that the slot outlives them.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace qv {
namespace {
TweenManager* g_current = nullptr;
}  // namespace

using namespace tweenflag;

TweenManager::TweenManager() {
    g_current = this;
}

TweenManager::~TweenManager() {
    if (g_current == this) g_current = nullptr;
}

TweenManager& TweenManager::Get() {
    if (g_current) return *g_current;
    return Engine::Instance().Service<TweenManager>();
}

TweenManager* TweenManager::Current() {
    return g_current;
}

void TweenManager::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Tweens) Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

uint32_t TweenManager::Frame() const {
    return Engine::HasInstance() ? static_cast<uint32_t>(Time::FrameCount()) : 0;
}

// ---- pool ----

void TweenManager::AddBlock() {
    auto block = std::make_unique<TweenSlot[]>(kBlockSize);
    auto extras = std::make_unique<TweenSlotExtras[]>(kBlockSize);
    const uint32_t base = _slotCount;
    for (uint32_t i = 0; i < kBlockSize; ++i) {
        block[i].x = &extras[i];
        // Indices run on across blocks, which is what At relies on: index 1030 is entry 6 of block
        // 1.
        extras[i].index = base + i;
    }
    _blocks.push_back(std::move(block));
    _extraBlocks.push_back(std::move(extras));
    _slotCount += kBlockSize;
    // An index is in each of these lists at most once, so room for every slot means that later
    // pushes, including those on the kill and release path, do not allocate.
    _free.reserve(_slotCount);
    _retired.reserve(_slotCount);
    _dead.reserve(_slotCount);
    _active.reserve(_slotCount);
    for (uint32_t i = kBlockSize; i-- > 0;) _free.push_back(base + i);  // lowest index first
}

void TweenManager::Reserve(size_t slots) {
    while (_slotCount < slots) AddBlock();
}

TweenSlot& TweenManager::Allocate(TweenKind kind) {
    // Retired slots are taken back before the pool grows, but not under a loop over _active, whose
    // entries Compact moves.
    if (_free.empty() && !_retired.empty() && _iterating == 0) Compact();
    if (_free.empty()) AddBlock();
    const uint32_t index = _free.back();
    _free.pop_back();
    TweenSlot& t = At(index);
    t.kind = kind;
    t.flags = kAlive | kPlaying | kAutoKill | kListed;
    t.ease = kind == TweenKind::Sequence ? Ease::Linear : _defaultEase;
    t.x->easeOvershoot = kind == TweenKind::Sequence ? kDefaultEaseParam : _defaultOvershoot;
    t.startFrame = Frame();
    t.x->order = _nextSerial++;
    _active.push_back(index);
    return t;
}

void TweenManager::KillSlot(TweenSlot& t) {
    if (!(t.flags & kAlive)) return;
    t.flags &= static_cast<uint16_t>(~(kAlive | kPlaying));
    // Old handles stop resolving here. Generation 0 is what Resolve rejects as no tween, so a
    // counter that wraps goes on to 1.
    if (++t.x->generation == 0) t.x->generation = 1;
    for (uint32_t c = t.x->firstChild; c != kNoSlot; c = At(c).x->next) KillSlot(At(c));
    if (t.flags & kNested) return;  // released with its sequence
    if (t.flags & kListed) _activeDirty = true;
    _dead.push_back(t.x->index);
    if (_busy == 0) FlushDead();
}

void TweenManager::ReleaseSlot(TweenSlot& t) {
    for (uint32_t c = t.x->firstChild; c != kNoSlot;) {
        TweenSlot& child = At(c);
        c = child.x->next;
        ReleaseSlot(child);
    }
    const uint16_t listed = t.flags & kListed;
    TweenSlotExtras* x = t.x;
    const uint32_t index = x->index;
    if (!t.target.IsNull()) Unlist(t);
    const uint32_t generation = x->generation;
    t = TweenSlot{};
    *x = TweenSlotExtras{};
    t.x = x;
    x->index = index;
    // The generation outlives the reset; starting again from the default could let an old handle
    // match the slot's next tween.
    x->generation = generation;
    // With kListed alone the slot reads as dead, so Update passes over its old _active entry.
    t.flags = listed;
    (listed ? _retired : _free).push_back(index);
}

void TweenManager::FlushDead() {
    // Releasing runs capture destructors, which could in theory kill more: stay busy, loop until empty.
    ++_busy;
    while (!_dead.empty()) {
        const uint32_t index = _dead.back();
        _dead.pop_back();
        ReleaseSlot(At(index));
    }
    --_busy;
}

// Closes the gaps in place and keeps the order: with 7 dead, {4, 7, 9} becomes {4, 9}. Nested
// tweens leave the list too, as their sequence advances them.
void TweenManager::Compact() {
    size_t w = 0;
    for (size_t r = 0; r < _active.size(); ++r) {
        TweenSlot& t = At(_active[r]);
        if ((t.flags & kAlive) && !(t.flags & kNested)) {
            _active[w++] = _active[r];
        } else {
            t.flags &= static_cast<uint16_t>(~kListed);
        }
    }
    _active.resize(w);
    // Only now does no _active entry point at the retired slots; freed earlier, a reused index
    // could be listed twice and advance twice a frame.
    _free.insert(_free.end(), _retired.rbegin(), _retired.rend());
    _retired.clear();
    _activeDirty = false;
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (uint32_t i : _active) {
        const TweenSlot& t = At(i);
        if ((t.flags & kAlive) && !(t.flags & kNested)) ++n;
    }
    return n;
}

TweenSlot* TweenManager::Resolve(TweenHandle h) {
    if (h._generation == 0 || h._index >= _slotCount) return nullptr;
    TweenSlot& t = At(h._index);
    return (t.x->generation == h._generation && (t.flags & kAlive)) ? &t : nullptr;
}

const TweenSlot* TweenManager::Resolve(TweenHandle h) const {
    return const_cast<TweenManager*>(this)->Resolve(h);
}

// ---- creation ----

TweenSlot& TweenManager::Create(TweenKind kind, float duration) {
    TweenSlot& t = Allocate(kind);
    t.duration = std::max(0.f, duration);
    return t;
}

TweenSlot& TweenManager::CreateOnTransform(TweenKind kind, Transform* transform, TweenProperty property,
                                           float duration) {
    assert(KindInfo(kind).onTransform);
    if (!transform)
        throw std::invalid_argument(std::string("Tween: a ") + KindInfo(kind).name +
                                    " needs a transform, got none");
    TweenSlot& t = Create(kind, duration);
    t.x->transform = transform->Id();
    t.x->property = property;
    SetTarget(t, transform->Id());
    return t;
}

Sequence TweenManager::CreateSequence() {
    TweenSlot& t = Allocate(TweenKind::Sequence);
    return Sequence(t.x->index, t.x->generation);
}

// ---- control ----

void TweenManager::Play(TweenHandle h) {
    TweenSlot* t = Resolve(h);
    if (t && !(t->flags & (kNested | kCompleted))) t->flags |= kPlaying;
}

void TweenManager::Pause(TweenHandle h) {
    TweenSlot* t = Resolve(h);
    if (t && !(t->flags & kNested)) t->flags &= static_cast<uint16_t>(~kPlaying);
}

void TweenManager::Restart(TweenHandle h, bool includeDelay) {
    BusyScope busy(*this);
    TweenSlot* t = Resolve(h);
    if (!t || (t->flags & kNested)) return;
    // Calls further up the stack that are rendering this tween compare the epoch and stop when it
    // has changed.
    ++t->epoch;
    t->flags = static_cast<uint16_t>((t->flags | kPlaying) & ~kCompleted);
    t->startFrame = Frame();
    if (t->flags & kStarted) {
        if (t->kind == TweenKind::Sequence) {
            Rewind(*t);
            t->x->lastLoop = 0;
        } else {
            RenderLeaf(*t, t->delay);  // back to the start values
        }
    }
    // With a delay of 0.5 the clock restarts at 0, or at 0.5 to skip the wait.
    t->time = includeDelay ? 0.0 : t->delay;
    t->cycleStart = t->delay;
    t->flags &= static_cast<uint16_t>(~kReversed);
}

bool TweenManager::Complete(TweenHandle h, bool withCallbacks) {
    BusyScope busy(*this);
    TweenSlot* t = Resolve(h);
    if (!t || (t->flags & (kNested | kCompleted)) || t->loops == kInfiniteLoops) return false;
    // Marked complete first, so that a Complete reached again from its own callbacks does nothing.
    t->flags = static_cast<uint16_t>((t->flags | kCompleted) & ~kPlaying);
    const uint32_t epoch = ++t->epoch;
    // A sequence has no duration until it is laid out, and the end time below needs it: delay 0.5,
    // duration 2 and 3 loops give 6.5.
    if (t->kind == TweenKind::Sequence && !(t->flags & kStarted)) Layout(*t);
    t->time = static_cast<double>(t->delay) + static_cast<double>(t->duration) * t->loops;
    Render(*t, t->time, withCallbacks);
    // A callback killed or restarted the tween: finishing now would end the new run.
    if (!(t->flags & kAlive) || t->epoch != epoch) return true;
    if (withCallbacks && t->x->onUpdate) {
        t->x->onUpdate();
        if (!(t->flags & kAlive) || t->epoch != epoch) return true;
    }
    Finish(*t, withCallbacks);
    return true;
}

void TweenManager::Kill(TweenHandle h, bool complete) {
    BusyScope busy(*this);
    TweenSlot* t = Resolve(h);
    if (!t) return;
    if (complete && !(t->flags & kNested)) {
        Complete(h, true);
        // Completing kills a tween with kAutoKill, leaving the handle stale; one that is kept, or
        // cannot complete because it loops forever, is killed below.
        t = Resolve(h);
        if (!t) return;
    }
    KillSlot(*t);
}

void TweenManager::SetDefaultEase(Ease ease, float overshoot) {
    _defaultEase = ease;
    _defaultOvershoot = overshoot;
}

}  // namespace qv
