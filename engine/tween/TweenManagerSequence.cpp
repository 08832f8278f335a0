#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenManager.h"

namespace qv {

using namespace tweenflag;

bool TweenManager::IsAncestor(const TweenSlot& maybeAncestor, const TweenSlot& slot) const {
    for (uint32_t p = slot.parent; p != kNoSlot; p = At(p).parent)
        if (p == maybeAncestor.index) return true;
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
    c.onComplete = std::move(callback);
    AddToSequence(sequence, HandleOf(c), placement, atSeconds);
    if (!(c.flags & kNested)) KillSlot(c);
}

void TweenManager::AddIntervalToSequence(TweenHandle sequence, float seconds) {
    TweenSlot& c = Allocate(TweenKind::Interval);
    c.duration = std::max(0.f, seconds);
    AddToSequence(sequence, HandleOf(c), Placement::Append, 0.f);
    if (!(c.flags & kNested)) KillSlot(c);
}

void TweenManager::Link(TweenSlot& s, TweenSlot& c, Placement placement, float atSeconds) {
    c.parent = s.index;
    c.prev = s.lastChild;
    c.next = kNoSlot;
    if (s.lastChild != kNoSlot) {
        At(s.lastChild).next = c.index;
    } else {
        s.firstChild = c.index;
    }
    s.lastChild = c.index;
    c.flags |= kNested;
    NoteNestedTarget(c, TargetBit(c.target) | c.nestedTargets);
    c.placement = placement;
    c.childStart = std::max(0.f, atSeconds);
    _activeDirty = true;
}

// Fixes the timeline: every child's start and span, in the order they were added, then sorts the children
// by start (stable) so that a forward pass meets them in time order.
void TweenManager::Layout(TweenSlot& s) {
    s.flags |= kStarted;
    double end = 0, lastStart = 0;
    for (uint32_t i = s.firstChild; i != kNoSlot; i = At(i).next) {
        TweenSlot& c = At(i);
        if (c.kind == TweenKind::Sequence && !(c.flags & kStarted)) Layout(c);
        const int loops = c.loops == kInfiniteLoops ? 1 : c.loops;
        if (c.loops == kInfiniteLoops) c.loops = 1;
        c.childSpan = static_cast<double>(c.delay) + static_cast<double>(c.duration) * loops;
        if (c.placement == Placement::Append) c.childStart = end;
        if (c.placement == Placement::Join) c.childStart = lastStart;
        c.childLast = -1;
        lastStart = c.childStart;
        end = std::max(end, c.childStart + c.childSpan);
    }
    s.duration = static_cast<float>(end);
    s.lastLoop = 0;
    s.seqTime = -1;
    SortChildren(s);
}

void TweenManager::SortChildren(TweenSlot& s) {
    uint32_t sorted = kNoSlot, sortedLast = kNoSlot;
    for (uint32_t i = s.firstChild; i != kNoSlot;) {
        TweenSlot& c = At(i);
        const uint32_t next = c.next;
        // Insert after the last sorted child that starts no later (keeps insertion order on ties).
        uint32_t after = sortedLast;
        while (after != kNoSlot && At(after).childStart > c.childStart) after = At(after).prev;
        c.prev = after;
        c.next = after == kNoSlot ? sorted : At(after).next;
        if (c.next != kNoSlot) At(c.next).prev = c.index;
        if (after == kNoSlot) {
            sorted = c.index;
        } else {
            At(after).next = c.index;
        }
        if (c.next == kNoSlot) sortedLast = c.index;
        i = next;
    }
    s.firstChild = sorted;
    s.lastChild = sortedLast;
}

bool TweenManager::RenderSequence(TweenSlot& s, double time, bool callbacks) {
    if (!(s.flags & kStarted)) Layout(s);
    const Cycle c = CycleAt(s, time);
    const uint32_t epoch = s.epoch;
    const double d = s.duration;
    if (c.loop < s.lastLoop) {
        Rewind(s);
        s.lastLoop = 0;
    }
    if (c.loop - s.lastLoop > 3)
        s.lastLoop += (c.loop - s.lastLoop - 2) & ~1;  // skip whole loops, keep parity
    while (s.lastLoop < c.loop) {
        const bool backward = s.loopType == LoopType::Yoyo && (s.lastLoop & 1);
        GotoChildren(s, backward ? 0.0 : d, callbacks);
        if (!(s.flags & kAlive) || s.epoch != epoch) return false;
        ++s.lastLoop;
        if (s.loopType == LoopType::Restart) {
            Rewind(s);
        } else if (!(s.lastLoop & 1)) {
            for (uint32_t i = s.firstChild; i != kNoSlot; i = At(i).next)
                At(i).flags &= static_cast<uint16_t>(~kChildDone);
        }
    }
    double target = c.local;
    if (d > 0.0 && s.ease != Ease::Linear)
        target = d * Easing::Evaluate(s.ease, static_cast<float>(c.local / d), s.easeOvershoot, s.easePeriod);
    if (c.finished) target = (s.loopType == LoopType::Yoyo && (c.loop & 1)) ? 0.0 : d;
    GotoChildren(s, target, callbacks);
    return c.finished;
}

void TweenManager::GotoChildren(TweenSlot& s, double target, bool callbacks) {
    const double from = s.seqTime;
    if (target == from) return;
    s.seqTime = target;
    const uint32_t epoch = s.epoch;
    const bool forward = target > from;
    for (uint32_t i = forward ? s.firstChild : s.lastChild; i != kNoSlot;) {
        TweenSlot& c = At(i);
        i = forward ? c.next : c.prev;
        if (forward && c.childStart > target + kTimeTolerance) break;
        if (!(c.flags & kAlive)) continue;
        RenderChild(s, c, target, forward, callbacks);
        if (!(s.flags & kAlive) || s.epoch != epoch || s.seqTime != target) return;
    }
}

void TweenManager::RenderChild(TweenSlot& s, TweenSlot& c, double target, bool forward, bool callbacks) {
    (void)s;
    double local = target - c.childStart;
    local = local >= c.childSpan - kTimeTolerance ? c.childSpan : std::max(0.0, local);
    if (!forward && c.childLast < 0) return;  // not reached in this pass
    const bool changed = local != c.childLast;
    if (!changed && (!forward || (c.flags & kChildDone) || local < c.childSpan)) return;
    c.childLast = local;
    if (c.kind == TweenKind::Callback || c.kind == TweenKind::Interval) {
        if (forward && !(c.flags & kChildDone)) {
            c.flags |= kChildDone;
            if (callbacks && c.onComplete) c.onComplete();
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
        if (callbacks && c.onUpdate) {
            c.onUpdate();
            if (!(c.flags & kAlive)) return;
        }
    }
    if (forward && local >= c.childSpan && !(c.flags & kChildDone)) {
        c.flags |= kChildDone;
        if (callbacks && c.onComplete) c.onComplete();
    }
}

// Back to the start of the timeline: children return to their start values in reverse order, so the
// earliest one has the last word, and every child counts as not reached.
void TweenManager::Rewind(TweenSlot& s) {
    for (uint32_t i = s.lastChild; i != kNoSlot; i = At(i).prev) {
        TweenSlot& c = At(i);
        if ((c.flags & kAlive) && (c.flags & kStarted) && c.childLast > 0 && c.kind != TweenKind::Callback &&
            c.kind != TweenKind::Interval) {
            if (c.kind == TweenKind::Sequence) {
                Rewind(c);
                c.lastLoop = 0;
            } else {
                RenderLeaf(c, c.delay);
            }
        }
        c.childLast = -1;
        c.flags &= static_cast<uint16_t>(~kChildDone);
    }
    s.seqTime = -1;
}

void TweenManager::NoteNestedTarget(const TweenSlot& child, uint64_t bits) {
    for (uint32_t p = child.parent; p != kNoSlot && bits; p = At(p).parent) At(p).nestedTargets |= bits;
}

int TweenManager::KillNested(TweenSlot& s, ObjectId target) {
    if (!(s.nestedTargets & TargetBit(target))) return 0;
    int n = 0;
    for (uint32_t i = s.firstChild; i != kNoSlot; i = At(i).next) {
        TweenSlot& c = At(i);
        if (!(c.flags & kAlive)) continue;
        if (c.target == target) {
            KillSlot(c);
            ++n;
        } else if (c.kind == TweenKind::Sequence) {
            n += KillNested(c, target);
        }
    }
    return n;
}

}  // namespace qv
