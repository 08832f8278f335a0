/*
 * Resolves the handle to its slot afresh on every call and does nothing, or returns false or 0,
 * when that fails. Most settings are written straight into the slot, while playback controls and
 * target changes go through the manager. Setters return the handle even when it is stale, so a
 * chain of calls needs no checks in between.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"

namespace qv {

using namespace tweenflag;

namespace {

// Handles may be used when there is no manager; they then count as stale. Callers use the pointer
// within one call and don't store it, since the slot can later belong to another tween.
TweenSlot* Live(TweenHandle h) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Resolve(h) : nullptr;
}

// The bit operations promote to int, hence the cast back to 16 bits. Bits other than flag keep
// their state.
void SetFlag(TweenSlot& t, uint16_t flag, bool on) {
    t.flags = static_cast<uint16_t>(on ? (t.flags | flag) : (t.flags & ~flag));
}

}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease, float overshoot, float period) {
    if (TweenSlot* t = Live(*this)) {
        // All three are overwritten together, so a later SetEase with only an ease resets an
        // earlier overshoot and period to their defaults.
        t->ease = ease;
        t->x->easeOvershoot = overshoot;
        t->x->easePeriod = period;
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (TweenSlot* t = Live(*this)) {
        const float delay = std::max(0.f, seconds);
        // Shifts by the difference, so repeated calls replace the delay instead of adding up: 1
        // and then 3 moves the start by 1 and then 2. It must run before the old delay is
        // overwritten.
        t->cycleStart += delay - t->delay;
        t->delay = delay;
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (TweenSlot* t = Live(*this)) {
        // Any negative count means infinite, so -5 acts like kInfiniteLoops.
        t->loops = loops < 0 ? kInfiniteLoops : std::max(1, loops);
        t->x->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    // Ignored once started: the start function has by then resolved the end value, and
    // ApplyRotation reads this flag on every update, so a late change would mix the two meanings
    // of end.
    if (TweenSlot* t = Live(*this); t && !(t->flags & kStarted)) SetFlag(*t, kRelative, relative);
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaled) {
    if (TweenSlot* t = Live(*this)) SetFlag(*t, kUnscaled, unscaled);
    return *this;
}

TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
    if (TweenSlot* t = Live(*this)) SetFlag(*t, kAutoKill, autoKill);
    return *this;
}

TweenHandle& TweenHandle::SetRecyclable(bool recyclable) {
    if (TweenSlot* t = Live(*this)) SetFlag(*t, kRecyclable, recyclable);
    return *this;
}

TweenHandle& TweenHandle::SetSnapping(bool snapping) {
    if (TweenSlot* t = Live(*this)) SetFlag(*t, kSnapping, snapping);
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const Object* target) {
    return SetTargetId(target ? target->Id() : ObjectId{});
}

TweenHandle& TweenHandle::SetTargetId(ObjectId target) {
    // Current needs no null test here, because Live can only return a slot when a manager exists.
    if (TweenSlot* t = Live(*this)) TweenManager::Current()->SetTarget(*t, target);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(InplaceFunction<void()> action) {
    if (TweenSlot* t = Live(*this)) {
        // Tested before the move below, which may leave action empty. Passing an empty action
        // switches the update callback off.
        SetFlag(*t, kHasOnUpdate, static_cast<bool>(action));
        t->x->onUpdate = std::move(action);
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(InplaceFunction<void()> action) {
    // Replaces the earlier action; there is one per tween.
    if (TweenSlot* t = Live(*this)) t->x->onComplete = std::move(action);
    return *this;
}

TweenHandle& TweenHandle::Play() {
    if (TweenManager* m = TweenManager::Current()) m->Play(*this);
    return *this;
}

TweenHandle& TweenHandle::Pause() {
    if (TweenManager* m = TweenManager::Current()) m->Pause(*this);
    return *this;
}

TweenHandle& TweenHandle::Restart(bool includeDelay) {
    if (TweenManager* m = TweenManager::Current()) m->Restart(*this, includeDelay);
    return *this;
}

void TweenHandle::Complete(bool withCallbacks) {
    if (TweenManager* m = TweenManager::Current()) m->Complete(*this, withCallbacks);
}

void TweenHandle::Kill(bool complete) {
    if (TweenManager* m = TweenManager::Current()) m->Kill(*this, complete);
}

bool TweenHandle::IsActive() const {
    return Live(*this) != nullptr;
}

bool TweenHandle::IsPlaying() const {
    const TweenSlot* t = Live(*this);
    // Playing must be set and the other two clear, so a nested tween reports false even while its
    // sequence plays.
    return t && (t->flags & (kPlaying | kCompleted | kNested)) == kPlaying;
}

bool TweenHandle::IsComplete() const {
    const TweenSlot* t = Live(*this);
    return t && (t->flags & kCompleted);
}

bool TweenHandle::Recyclable() const {
    const TweenSlot* t = Live(*this);
    return t && (t->flags & kRecyclable);
}

float TweenHandle::Elapsed() const {
    const TweenSlot* t = Live(*this);
    // A stale handle gives 0, just like a tween that has not advanced yet; IsActive tells them
    // apart.
    return t ? static_cast<float>(t->time) : 0.f;
}

float TweenHandle::Duration() const {
    const TweenSlot* t = Live(*this);
    return t ? t->duration : 0.f;
}

}  // namespace qv
