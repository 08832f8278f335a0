#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenManager.h"

namespace qv {

using namespace tweenflag;

namespace {

constexpr size_t kPrefetchAhead = 64;
constexpr size_t kPrefetchFrom = 16384;
// Tweens the update loop advances, and among them those the common case may take.
constexpr uint16_t kRunMask = kAlive | kPlaying | kNested | kCompleted;
constexpr uint16_t kRunning = kAlive | kPlaying;
constexpr uint16_t kFastMask = kRunMask | kStarted | kHasOnUpdate | kSnapping;
constexpr uint16_t kFastRunning = kRunning | kStarted;

// The eased progress; only the curves that take parameters look at the slot's extras.
[[gnu::always_inline]] inline float Eased(const TweenSlot& t, float f) {
    return Easing::EvaluateWith(t.ease, f, [&] { return EaseParams{t.x->easeOvershoot, t.x->easePeriod}; });
}

}  // namespace

TweenManager::Cycle TweenManager::CycleAt(const TweenSlot& t, double time) {
    const double p = std::max(0.0, time - t.delay);
    const double d = t.duration;
    Cycle c{0, d, false};
    if (d <= 0.0) {
        c.finished = t.loops != kInfiniteLoops;
        c.loop = std::max(0, t.loops - 1);
    } else if (t.loops != kInfiniteLoops && p >= d * t.loops - kTimeTolerance) {
        c.finished = true;
        c.loop = t.loops - 1;
    } else {
        const double cycles = std::floor(p / d);
        c.loop = cycles < 2e9 ? static_cast<int>(cycles) : static_cast<int>(std::fmod(cycles, 2e9));
        c.local = std::min(d, p - cycles * d);
    }
    if (t.x->loopType == LoopType::Yoyo && (c.loop & 1)) c.local = d - c.local;
    return c;
}

// The common case, kept free of calls other than the callback: a started float tween without a target,
// an update callback or snapping, staying inside its current cycle. Anything else (delays, cycle ends,
// completion) goes through Advance.
[[gnu::always_inline]] inline bool TweenManager::AdvanceRunningFloat(TweenSlot& t, double delta) {
    if (t.kind != TweenKind::Float || !t.target.IsNull()) return false;
    const double time = t.time + delta;
    const double local = time - t.cycleStart;
    // A started tween's cycle begins at or after its delay, so local >= 0 means the delay is over.
    if (local < 0.0 || local >= t.duration - kTimeTolerance) return false;
    t.time = time;
    float f = static_cast<float>(local) / t.duration;
    if (t.flags & kReversed) f = 1.f - f;
    const float v = t.fromValue + (t.toValue - t.fromValue) * Eased(t, f);
    if (t.onFloat) t.onFloat(v);
    return true;
}

// The update loop and its common case start on a cache line, so their speed does not shift with the size
// of the code linked before them (a few percent either way on a plain float workload).
[[gnu::aligned(64)]] void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    {
        BusyScope busy(*this);
        ++_iterating;
        const uint32_t frame = Frame();
        const size_t count = _active.size();  // tweens created meanwhile wait for the next frame
        // Prefetching pays once the slots no longer sit in the nearer caches; below that its address
        // arithmetic costs more than it saves.
        const size_t prefetchEnd = count >= kPrefetchFrom ? count - kPrefetchAhead : 0;
        const uint32_t* active = _active.data();
        const double scaled = scaledDelta, unscaled = unscaledDelta;
        for (size_t i = 0; i < count; ++i) {
            if (i < prefetchEnd) {
                // Fetch both lines of a slot (timing and values, value callback) ahead of use.
                const char* ahead = reinterpret_cast<const char*>(&At(active[i + kPrefetchAhead]));
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
            TweenSlot& t = At(active[i]);
            const uint16_t flags = t.flags;
            if (t.startFrame == frame) continue;
            const double delta = (flags & kUnscaled) ? unscaled : scaled;
            if ((flags & kFastMask) == kFastRunning) {
                if (AdvanceRunningFloat(t, delta)) continue;
            } else if ((flags & kRunMask) != kRunning) {
                continue;
            }
            Advance(t, delta);
        }
        --_iterating;
    }
    if (_activeDirty) Compact();
}

void TweenManager::Advance(TweenSlot& t, double delta) {
    if (!t.target.IsNull() && !ObjectTable::Get(t.target)) {
        KillSlot(t);  // its target is gone: no callbacks
        return;
    }
    t.time += delta;
    if (t.time < t.delay) return;
    const uint32_t epoch = t.epoch;
    bool finished = false;
    const double local = t.time - t.cycleStart;
    if ((t.flags & kStarted) && KindInfo(t.kind).value && local < t.duration - kTimeTolerance) {
        // Inside the current cycle of a started value tween: no cycle arithmetic needed.
        float f = static_cast<float>(local) / t.duration;
        if (t.flags & kReversed) f = 1.f - f;
        Apply(t, Eased(t, f));
    } else {
        finished = Render(t, t.time, true);
    }
    if (!(t.flags & kAlive) || t.epoch != epoch) return;
    if (t.flags & kHasOnUpdate) {
        t.x->onUpdate();
        if (!(t.flags & kAlive) || t.epoch != epoch) return;
    }
    if (finished) Finish(t, true);
}

void TweenManager::Finish(TweenSlot& t, bool callbacks) {
    t.flags = static_cast<uint16_t>((t.flags | kCompleted) & ~kPlaying);
    const uint32_t epoch = ++t.epoch;
    if (callbacks && t.x->onComplete) t.x->onComplete();
    if ((t.flags & kAlive) && (t.flags & kAutoKill) && t.epoch == epoch) KillSlot(t);
}

bool TweenManager::Render(TweenSlot& t, double time, bool callbacks) {
    return t.kind == TweenKind::Sequence ? RenderSequence(t, time, callbacks) : RenderLeaf(t, time);
}

// Runs at every cycle end of every tween: its cycle arithmetic, start and apply are kept inline.
[[gnu::flatten]] bool TweenManager::RenderLeaf(TweenSlot& t, double time) {
    if (!(t.flags & kStarted) && !Start(t)) return false;
    const Cycle c = CycleAt(t, time);
    t.cycleStart = static_cast<double>(t.delay) + static_cast<double>(t.duration) * c.loop;
    const bool reversed = t.x->loopType == LoopType::Yoyo && (c.loop & 1);
    t.flags = static_cast<uint16_t>(reversed ? (t.flags | kReversed) : (t.flags & ~kReversed));
    const float f = t.duration > 0.f ? static_cast<float>(c.local / t.duration) : 1.f;
    Apply(t, Eased(t, f));
    return c.finished;
}

bool TweenManager::Start(TweenSlot& t) {
    t.flags |= kStarted;
    const TweenKindInfo& kind = KindInfo(t.kind);
    Transform* tr = nullptr;
    if (kind.onTransform && !(tr = LiveTransform(t))) return false;
    if (kind.start) kind.start(t, tr);
    return true;
}

void TweenManager::Apply(TweenSlot& t, float e) {
    const TweenKindInfo& kind = KindInfo(t.kind);
    if (!kind.apply) return;
    Transform* tr = nullptr;
    if (kind.onTransform && !(tr = LiveTransform(t))) return;
    kind.apply(t, tr, e);
}

Transform* TweenManager::LiveTransform(TweenSlot& t) {
    auto* tr = static_cast<Transform*>(ObjectTable::Get(t.x->transform));
    if (!tr) KillSlot(t);
    return tr;
}

}  // namespace qv
