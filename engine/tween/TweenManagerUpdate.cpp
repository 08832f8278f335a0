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

constexpr size_t kPrefetchAhead = 16;

// The eased progress; only the curves that take parameters look at the slot's extras.
float Eased(const TweenSlot& t, float f) {
    if (t.ease == Ease::Linear) return f;
    if (!Easing::TakesParameters(t.ease)) return Easing::Evaluate(t.ease, f);
    return Easing::Evaluate(t.ease, f, t.x->easeOvershoot, t.x->easePeriod);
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

// The update loop and its common case start on a cache line, so their speed does not shift with the size
// of the code linked before them (a few percent either way on a plain float workload).
[[gnu::aligned(64)]] void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    {
        BusyScope busy(*this);
        ++_iterating;
        const uint32_t frame = Frame();
        const size_t count = _active.size();  // tweens created meanwhile wait for the next frame
        for (size_t i = 0; i < count; ++i) {
            if (i + kPrefetchAhead < count) {
                // Fetch both lines of a slot (timing and values, value callback) ahead of use.
                const char* ahead = reinterpret_cast<const char*>(&At(_active[i + kPrefetchAhead]));
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
            TweenSlot& t = At(_active[i]);
            if ((t.flags & (kAlive | kPlaying | kNested | kCompleted)) != (kAlive | kPlaying)) continue;
            if (t.startFrame == frame) continue;
            const double delta = (t.flags & kUnscaled) ? unscaledDelta : scaledDelta;
            if (AdvanceRunningFloat(t, delta)) continue;
            Advance(t, delta);
        }
        --_iterating;
    }
    if (_activeDirty) Compact();
}

[[gnu::aligned(64)]] bool TweenManager::AdvanceRunningFloat(TweenSlot& t, double delta) {
    // The common case, kept free of calls other than the curve and the callback: a started float tween
    // without a target, an update callback or snapping, staying inside its current cycle. Anything else
    // (delays, cycle ends, completion) goes through Advance.
    if (t.kind != TweenKind::Float || (t.flags & (kStarted | kHasOnUpdate | kSnapping)) != kStarted ||
        !t.target.IsNull())
        return false;
    const double time = t.time + delta;
    const double local = time - t.cycleStart;
    if (time < t.delay || local >= t.duration - kTimeTolerance) return false;
    t.time = time;
    float f = static_cast<float>(local) / t.duration;
    if (t.flags & kReversed) f = 1.f - f;
    const float v = t.fromValue + (t.toValue - t.fromValue) * Eased(t, f);
    if (t.onFloat) t.onFloat(v);
    return true;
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
