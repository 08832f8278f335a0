/*
 * Builds sequences and plays them as one timeline. Children are linked to their sequence in the
 * order added; Layout, run before the first render, turns placements into start times, sorts the
 * children and closes the sequence to additions. From then on RenderSequence turns a time into a
 * loop and a position, GotoChildren walks the children to that position in either direction, and
 * RenderChild renders each one it reaches at its own local time. Callbacks may kill or restart the
 * sequence meanwhile, so the walks compare its epoch and give up when it has changed.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenManager.h"

namespace qv {

using namespace tweenflag;

bool TweenManager::IsAncestor(const TweenSlot& maybeAncestor, const TweenSlot& slot) const {
    for (uint32_t p = slot.x->parent; p != kNoSlot; p = At(p).x->parent)
        if (p == maybeAncestor.x->index) return true;
    return false;
}

void TweenManager::AddToSequence(TweenHandle sequence, TweenHandle tween, Placement placement,
                                 float atSeconds) {
    TweenSlot* s = Resolve(sequence);
    TweenSlot* c = Resolve(tween);
    const char* fault = nullptr;
    if (!s || s->kind != TweenKind::Sequence) {
        fault = "not a live sequence";
    } else if (s->flags & kStarted) {
        fault = "the sequence has already started";
    } else if (!c) {
        fault = "the tween to add is null or no longer alive";
    } else if (c->flags & kNested) {
        fault = "the tween already belongs to a sequence";
    } else if ((c->flags & kStarted) || c->time > 0.0) {
        // A tween still in its delay is not marked started, but its clock has moved.
        fault = "the tween has already started";
    } else if (c == s || IsAncestor(*c, *s)) {
        fault = "a sequence cannot contain itself";
    }
    if (fault) {
        Log::Error(std::string("Tween sequence: cannot add a tween: ") + fault);
        return;
    }
    Link(*s, *c, placement, atSeconds);
}

void TweenManager::AddCallbackToSequence(TweenHandle sequence, InplaceFunction<void()> callback,
                                         Placement placement, float atSeconds) {
    TweenSlot& c = Allocate(TweenKind::Callback);
    c.x->onComplete = std::move(callback);
    AddToSequence(sequence, HandleOf(c), placement, atSeconds);
    // AddToSequence reports failure only to the log; kNested tells whether it linked the new slot,
    // which otherwise would stay behind as a stray top-level tween.
    if (!(c.flags & kNested)) KillSlot(c);
}

void TweenManager::AddIntervalToSequence(TweenHandle sequence, float seconds) {
    TweenSlot& c = Allocate(TweenKind::Interval);
    c.duration = std::max(0.f, seconds);
    AddToSequence(sequence, HandleOf(c), Placement::Append, 0.f);
    if (!(c.flags & kNested)) KillSlot(c);
}

void TweenManager::Link(TweenSlot& s, TweenSlot& c, Placement placement, float atSeconds) {
    c.x->parent = s.x->index;
    c.x->prev = s.x->lastChild;
    c.x->next = kNoSlot;
    if (s.x->lastChild != kNoSlot) {
        At(s.x->lastChild).x->next = c.x->index;
    } else {
        s.x->firstChild = c.x->index;
    }
    s.x->lastChild = c.x->index;
    c.flags |= kNested;
    Reorder(c, s.x->order);
    c.x->placement = placement;
    c.x->childStart = std::max(0.f, atSeconds);
    _activeDirty = true;
}

// Fixes the timeline: every child's start and span, in the order they were added, then sorts the children
// by start (stable) so that a forward pass meets them in time order.
void TweenManager::Layout(TweenSlot& s) {
    s.flags |= kStarted;
    double end = 0, lastStart = 0;
    // Append A of 2 s, join B of 3 s, append C of 1 s: A and B start at 0, C at 3, and the
    // duration is 4.
    for (uint32_t i = s.x->firstChild; i != kNoSlot; i = At(i).x->next) {
        TweenSlot& c = At(i);
        if (c.kind == TweenKind::Sequence && !(c.flags & kStarted)) Layout(c);
        const int loops = c.loops == kInfiniteLoops ? 1 : c.loops;
        // An endless child would leave the timeline without an end, so it plays once.
        if (c.loops == kInfiniteLoops) c.loops = 1;
        c.x->childSpan = static_cast<double>(c.delay) + static_cast<double>(c.duration) * loops;
        if (c.x->placement == Placement::Append) c.x->childStart = end;
        if (c.x->placement == Placement::Join) c.x->childStart = lastStart;
        c.x->childLast = -1;
        lastStart = c.x->childStart;
        end = std::max(end, c.x->childStart + c.x->childSpan);
    }
    s.duration = static_cast<float>(end);
    s.x->lastLoop = 0;
    // Before 0, so that a first step to time 0 counts as forward and reaches the children there.
    s.x->seqTime = -1;
    SortChildren(s);
}

// An insertion sort on the links, searching from the tail: with starts 0, 3, 1 the third child
// moves back past 3 and lands behind 0.
void TweenManager::SortChildren(TweenSlot& s) {
    uint32_t sorted = kNoSlot, sortedLast = kNoSlot;
    for (uint32_t i = s.x->firstChild; i != kNoSlot;) {
        TweenSlot& c = At(i);
        const uint32_t next = c.x->next;
        // Insert after the last sorted child that starts no later (keeps insertion order on ties).
        uint32_t after = sortedLast;
        while (after != kNoSlot && At(after).x->childStart > c.x->childStart) after = At(after).x->prev;
        c.x->prev = after;
        c.x->next = after == kNoSlot ? sorted : At(after).x->next;
        if (c.x->next != kNoSlot) At(c.x->next).x->prev = c.x->index;
        if (after == kNoSlot) {
            sorted = c.x->index;
        } else {
            At(after).x->next = c.x->index;
        }
        if (c.x->next == kNoSlot) sortedLast = c.x->index;
        i = next;
    }
    s.x->firstChild = sorted;
    s.x->lastChild = sortedLast;
}

bool TweenManager::RenderSequence(TweenSlot& s, double time, bool callbacks) {
    if (!(s.flags & kStarted)) Layout(s);
    const Cycle c = CycleAt(s, time);
    const uint32_t epoch = s.epoch;
    const double d = s.duration;
    if (c.loop < s.x->lastLoop) {
        Rewind(s);
        s.x->lastLoop = 0;
    }
    // From loop 0 to loop 10 this jumps to 8 and plays the last two loops; callbacks of the
    // skipped ones do not run.
    if (c.loop - s.x->lastLoop > 3)
        s.x->lastLoop += (c.loop - s.x->lastLoop - 2) & ~1;  // skip whole loops, keep parity
    while (s.x->lastLoop < c.loop) {
        const bool backward = s.x->loopType == LoopType::Yoyo && (s.x->lastLoop & 1);
        GotoChildren(s, backward ? 0.0 : d, callbacks);
        if (!(s.flags & kAlive) || s.epoch != epoch) return false;
        ++s.x->lastLoop;
        if (s.x->loopType == LoopType::Restart) {
            Rewind(s);
        } else if (!(s.x->lastLoop & 1)) {
            // After an even number of yoyo loops the playhead is back at 0, and clearing the marks
            // lets completions run again on the way forward.
            for (uint32_t i = s.x->firstChild; i != kNoSlot; i = At(i).x->next)
                At(i).flags &= static_cast<uint16_t>(~kChildDone);
        }
    }
    double target = c.local;
    if (d > 0.0 && s.ease != Ease::Linear)
        target = d * Easing::Evaluate(s.ease, static_cast<float>(c.local / d), s.x->easeOvershoot,
                                      s.x->easePeriod);
    // The end is set exactly, whatever the ease gives: two yoyo loops finish on loop index 1,
    // hence at 0.
    if (c.finished) target = (s.x->loopType == LoopType::Yoyo && (c.loop & 1)) ? 0.0 : d;
    GotoChildren(s, target, callbacks);
    return c.finished;
}

void TweenManager::GotoChildren(TweenSlot& s, double target, bool callbacks) {
    const double from = s.x->seqTime;
    if (target == from) return;
    s.x->seqTime = target;
    const uint32_t epoch = s.epoch;
    const bool forward = target > from;
    for (uint32_t i = forward ? s.x->firstChild : s.x->lastChild; i != kNoSlot;) {
        TweenSlot& c = At(i);
        i = forward ? c.x->next : c.x->prev;
        // Children are sorted by start, so none further on is reached. Going backward there is no
        // early stop: children that start after the target must return to their start.
        if (forward && c.x->childStart > target + kTimeTolerance) break;
        if (!(c.flags & kAlive)) continue;
        RenderChild(s, c, target, forward, callbacks);
        if (!(s.flags & kAlive) || s.epoch != epoch || s.x->seqTime != target) return;
    }
}

void TweenManager::RenderChild(TweenSlot& s, TweenSlot& c, double target, bool forward, bool callbacks) {
    (void)s;
    double local = target - c.x->childStart;
    // Clamped to the child's span: for a start of 1 and a span of 2, targets 0.5, 2 and 4 give 0,
    // 1 and 2.
    local = local >= c.x->childSpan - kTimeTolerance ? c.x->childSpan : std::max(0.0, local);
    if (!forward && c.x->childLast < 0) return;  // not reached in this pass
    const bool changed = local != c.x->childLast;
    // An unchanged position still matters going forward when the child is at its end with its
    // completion not yet run, as with a zero-length child.
    if (!changed && (!forward || (c.flags & kChildDone) || local < c.x->childSpan)) return;
    c.x->childLast = local;
    if (KindInfo(c.kind).marker) {
        if (forward && !(c.flags & kChildDone)) {
            c.flags |= kChildDone;
            if (callbacks && c.x->onComplete) c.x->onComplete();
        }
        return;
    }
    if (!c.target.IsNull() && !ObjectTable::Get(c.target)) {
        KillSlot(c);
        return;
    }
    if (changed || !(c.flags & kStarted)) {
        Render(c, local, callbacks);
        if (!(c.flags & kAlive)) return;
        if (callbacks && c.x->onUpdate) {
            c.x->onUpdate();
            if (!(c.flags & kAlive)) return;
        }
    }
    // A child's end is handled here and not by Finish, so kAutoKill does not apply and the child
    // can play again in the next loop.
    if (forward && local >= c.x->childSpan && !(c.flags & kChildDone)) {
        c.flags |= kChildDone;
        if (callbacks && c.x->onComplete) c.x->onComplete();
    }
}

// Back to the start of the timeline: children return to their start values in reverse order, so the
// earliest one has the last word, and every child counts as not reached.
void TweenManager::Rewind(TweenSlot& s) {
    for (uint32_t i = s.x->lastChild; i != kNoSlot; i = At(i).x->prev) {
        TweenSlot& c = At(i);
        // Only children that moved past their start have values to put back.
        if ((c.flags & kAlive) && (c.flags & kStarted) && c.x->childLast > 0 && !KindInfo(c.kind).marker) {
            if (c.kind == TweenKind::Sequence) {
                Rewind(c);
                c.x->lastLoop = 0;
            } else {
                RenderLeaf(c, c.delay);
            }
        }
        c.x->childLast = -1;
        c.flags &= static_cast<uint16_t>(~kChildDone);
    }
    s.x->seqTime = -1;
}

}  // namespace qv
