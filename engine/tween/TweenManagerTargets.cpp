#include "engine/tween/TweenManager.h"

namespace qv {

using namespace tweenflag;

// Each target's tweens, nested ones included, form a list through their extras, ordered by the creation
// of the top-level tween each belongs to: a walk along it meets top-level tweens in the order of the
// update list, and nested ones at their sequence's place there.

TweenSlot& TweenManager::RootOf(TweenSlot& t) {
    TweenSlot* r = &t;
    while (r->x->parent != kNoSlot) r = &At(r->x->parent);
    return *r;
}

void TweenManager::SetTarget(TweenSlot& t, ObjectId target) {
    if (t.target == target) return;
    if (!t.target.IsNull()) Unlist(t);
    t.target = target;
    if (!target.IsNull()) Enlist(t, _targets.Add(target));
}

void TweenManager::Reorder(TweenSlot& t, uint64_t order) {
    TweenSlotExtras& x = *t.x;
    if (x.order == order) return;  // and so has everything nested in it
    const bool inPlace = (x.targetPrev == kNoSlot || X(x.targetPrev).order <= order) &&
                         (x.targetNext == kNoSlot || X(x.targetNext).order >= order);
    if (t.target.IsNull() || inPlace) {
        x.order = order;
    } else {
        Unlist(t);
        x.order = order;
        Enlist(t, _targets.Add(t.target));
    }
    for (uint32_t c = x.firstChild; c != kNoSlot; c = At(c).x->next) Reorder(At(c), order);
}

// After the tweens of no later order. Orders mostly arrive rising, so the search starts at the tail.
void TweenManager::Enlist(TweenSlot& t, TweenTargetTable::List& list) {
    TweenSlotExtras& x = *t.x;
    uint32_t after = list.tail;
    while (after != kNoSlot && X(after).order > x.order) after = X(after).targetPrev;
    x.targetPrev = after;
    x.targetNext = after == kNoSlot ? list.head : X(after).targetNext;
    (after == kNoSlot ? list.head : X(after).targetNext) = x.index;
    (x.targetNext == kNoSlot ? list.tail : X(x.targetNext).targetPrev) = x.index;
}

// Only the ends of a list are in the table: a tween between two others unlinks without a lookup.
void TweenManager::Unlist(TweenSlot& t) {
    TweenSlotExtras& x = *t.x;
    TweenTargetTable::List* list = nullptr;
    if (x.targetPrev == kNoSlot || x.targetNext == kNoSlot) list = _targets.Find(t.target);
    (x.targetPrev == kNoSlot ? list->head : X(x.targetPrev).targetNext) = x.targetNext;
    (x.targetNext == kNoSlot ? list->tail : X(x.targetNext).targetPrev) = x.targetPrev;
    if (list && list->head == kNoSlot) _targets.Erase(t.target);
    x.targetPrev = x.targetNext = kNoSlot;
}

// Visits the target's tweens one top-level tween at a time, in order: visit gets the first live tween
// listed under it and returns how many tweens it reached. Callbacks run meanwhile may create, kill,
// retarget or nest tweens; the walk goes on after the last top-level tween it visited, as the tweens are
// then, and leaves alone the ones created after it began. Nothing is released before it ends, so no
// slot changes hands under it.
template <class Visit>
int TweenManager::VisitTarget(ObjectId target, bool topLevelOnly, Visit&& visit) {
    if (target.IsNull()) return 0;
    BusyScope busy(*this);
    const uint64_t end = _nextSerial;
    const uint16_t skip = topLevelOnly ? kNested : 0;
    uint64_t done = 0;  // order of the last top-level tween visited
    int n = 0;
    auto first = [&] {
        const TweenTargetTable::List* list = _targets.Find(target);
        return list ? list->head : kNoSlot;
    };
    for (uint32_t i = first();;) {
        while (i != kNoSlot && (At(i).x->order <= done || (At(i).flags & (kAlive | skip)) != kAlive))
            i = At(i).x->targetNext;
        if (i == kNoSlot || At(i).x->order >= end) return n;
        TweenSlot& t = At(i);
        done = t.x->order;
        n += visit(t);
        // Still in place: carry on from it; moved or gone: look again from the start of the list.
        if (!(t.target == target) || t.x->order != done) i = first();
    }
}

// The outermost live matches nested in one top-level tween, starting at the first one listed; quiet, so
// nothing changes under the loop.
int TweenManager::KillNested(TweenSlot& first, ObjectId target) {
    const uint64_t order = first.x->order;
    int n = 0;
    for (uint32_t i = first.x->index; i != kNoSlot && At(i).x->order == order; i = At(i).x->targetNext) {
        TweenSlot& c = At(i);
        if (!(c.flags & kAlive)) continue;
        bool outermost = true;
        for (uint32_t p = c.x->parent; p != kNoSlot && outermost; p = At(p).x->parent)
            outermost = !(At(p).target == target);
        if (!outermost) continue;
        KillSlot(c);
        ++n;
    }
    return n;
}

int TweenManager::CompleteAll(ObjectId target, bool withCallbacks) {
    return VisitTarget(target, true,
                       [&](TweenSlot& t) { return Complete(HandleOf(t), withCallbacks) ? 1 : 0; });
}

int TweenManager::KillAll(ObjectId target, bool complete) {
    return VisitTarget(target, false, [&](TweenSlot& first) {
        TweenSlot& root = RootOf(first);
        if (!(root.target == target)) return KillNested(first, target);
        Kill(HandleOf(root), complete);
        return 1;
    });
}

int TweenManager::PauseAll(ObjectId target) {
    return VisitTarget(target, true, [](TweenSlot& t) {
        t.flags &= static_cast<uint16_t>(~kPlaying);
        return 1;
    });
}

int TweenManager::PlayAll(ObjectId target) {
    return VisitTarget(target, true, [](TweenSlot& t) {
        if (t.flags & kCompleted) return 0;
        t.flags |= kPlaying;
        return 1;
    });
}

}  // namespace qv
