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

constexpr float kTwoPi = 6.28318530717959f;
constexpr size_t kPrefetchAhead = 16;

uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Three numbers in [-1, 1], fixed by (seed, i).
Vec3 HashVector(uint32_t seed, int i) {
    const uint64_t h = Mix((static_cast<uint64_t>(seed) << 32) ^ static_cast<uint32_t>(i));
    auto unit = [](uint64_t bits) {
        return static_cast<float>(bits & 0x1FFFFF) / float(0x1FFFFF) * 2.f - 1.f;
    };
    return {unit(h), unit(h >> 21), unit(h >> 42)};
}

// The eased progress; only the curves that take parameters look at the slot's extras.
float Eased(const TweenSlot& t, float f) {
    if (t.ease == Ease::Linear) return f;
    if (!Easing::TakesParameters(t.ease)) return Easing::Evaluate(t.ease, f);
    return Easing::Evaluate(t.ease, f, t.x->easeOvershoot, t.x->easePeriod);
}

Vec3 Round(const Vec3& v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}

// Oscillates around zero vibrato x duration times, dying out linearly; the backward swings are scaled by
// elasticity. 0 at both ends.
Vec3 PunchOffset(const TweenSlot& t, float u) {
    const int swings = std::max(1, static_cast<int>(std::lround(t.x->count * t.duration)));
    float s = std::sin(kTwoPi * static_cast<float>(swings) * u);
    if (s < 0.f) s *= t.x->power;
    return t.x->end * ((1.f - u) * s);
}

// Point i of the shake path (0 and n are the rest position).
Vec3 ShakePoint(const TweenSlot& t, int i, int n) {
    if (i <= 0 || i >= n) return Vec3(0.f);
    const float amplitude = (t.flags & kFadeOut) ? 1.f - static_cast<float>(i) / static_cast<float>(n) : 1.f;
    Vec3 dir = HashVector(t.x->seed, i);
    if (!(t.flags & kFullRandom)) {
        // Harmonic: swing back and forth along one axis, each swing turned by up to `randomness`.
        Vec3 axis = HashVector(t.x->seed, -1);
        if (glm::dot(axis, axis) < 1e-6f) axis = Vec3(1, 0, 0);
        axis = glm::normalize(axis) * ((i & 1) ? 1.f : -1.f);
        dir = axis + dir * (t.x->power / 180.f);
        const float len = glm::length(dir);
        dir = len > 1e-6f ? dir / len : axis;
    }
    return t.x->end * dir * amplitude;
}

Vec3 ShakeOffset(const TweenSlot& t, float u) {
    const int n = std::max(2, static_cast<int>(std::lround(t.x->count * t.duration)));
    const float x = std::clamp(u, 0.f, 1.f) * static_cast<float>(n);
    const int i = std::min(static_cast<int>(x), n - 1);
    const float f = x - static_cast<float>(i);
    const Vec3 a = ShakePoint(t, i, n);
    return a + (ShakePoint(t, i + 1, n) - a) * f;
}

Vec3 ReadVector(const Transform& tr, TweenProperty p) {
    switch (p) {
        case TweenProperty::Position:
            return tr.Position();
        case TweenProperty::LocalScale:
            return tr.LocalScale();
        default:
            return tr.LocalPosition();
    }
}

void WriteVector(Transform& tr, TweenProperty p, const Vec3& v) {
    switch (p) {
        case TweenProperty::Position:
            tr.SetPosition(v);
            break;
        case TweenProperty::LocalScale:
            tr.SetLocalScale(v);
            break;
        default:
            tr.SetLocalPosition(v);
            break;
    }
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

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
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

bool TweenManager::AdvanceRunningFloat(TweenSlot& t, double delta) {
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
    if ((t.flags & kStarted) && t.kind < TweenKind::Delay && local < t.duration - kTimeTolerance) {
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

bool TweenManager::RenderLeaf(TweenSlot& t, double time) {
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
    const bool relative = t.flags & kRelative;
    switch (t.kind) {
        case TweenKind::Float:
            if (relative) t.toValue += t.fromValue;
            return true;
        case TweenKind::Int:
            if (relative) t.x->toInt += t.x->fromInt;
            return true;
        case TweenKind::Vector:
        case TweenKind::Rotation:
        case TweenKind::Jump:
        case TweenKind::Punch:
        case TweenKind::Shake:
            break;
        default:
            return true;
    }
    auto* tr = static_cast<Transform*>(ObjectTable::Get(t.x->transform));
    if (!tr) {
        KillSlot(t);
        return false;
    }
    if (t.kind == TweenKind::Rotation) {
        t.x->startRotation = t.x->property == TweenProperty::Rotation ? tr->Rotation() : tr->LocalRotation();
        t.x->start = math::ToEuler(t.x->startRotation);
        if (relative) {
            t.x->end += t.x->start;
        } else if (t.x->rotateMode == RotateMode::Fast) {
            t.x->endRotation = math::FromEuler(t.x->end);
        }
        return true;
    }
    t.x->start = ReadVector(*tr, t.x->property);
    if (relative && (t.kind == TweenKind::Vector || t.kind == TweenKind::Jump)) t.x->end += t.x->start;
    return true;
}

void TweenManager::Apply(TweenSlot& t, float e) {
    switch (t.kind) {
        case TweenKind::Float: {
            float v = t.fromValue + (t.toValue - t.fromValue) * e;
            if (t.flags & kSnapping) v = std::round(v);
            if (t.onFloat) t.onFloat(v);
            return;
        }
        case TweenKind::Int: {
            const double span = static_cast<double>(t.x->toInt) - t.x->fromInt;
            const int v = static_cast<int>(t.x->fromInt + std::llround(span * e));
            if (t.x->onInt) t.x->onInt(v);
            return;
        }
        case TweenKind::Delay:
        case TweenKind::Sequence:
        case TweenKind::Callback:
        case TweenKind::Interval:
            return;
        default:
            ApplyTransform(t, e);
    }
}

void TweenManager::ApplyTransform(TweenSlot& t, float e) {
    auto* tr = static_cast<Transform*>(ObjectTable::Get(t.x->transform));
    if (!tr) {
        KillSlot(t);
        return;
    }
    switch (t.kind) {
        case TweenKind::Vector: {
            Vec3 v = e == 1.f ? t.x->end : t.x->start + (t.x->end - t.x->start) * e;
            if (t.flags & kSnapping) v = Round(v);
            WriteVector(*tr, t.x->property, v);
            break;
        }
        case TweenKind::Rotation: {
            Quat q;
            if ((t.flags & kRelative) || t.x->rotateMode == RotateMode::FastBeyond360) {
                q = math::FromEuler(t.x->start + (t.x->end - t.x->start) * e);
            } else {
                q = e == 1.f ? t.x->endRotation : glm::slerp(t.x->startRotation, t.x->endRotation, e);
            }
            if (t.x->property == TweenProperty::Rotation) {
                tr->SetRotation(q);
            } else {
                tr->SetLocalRotation(q);
            }
            break;
        }
        case TweenKind::Jump: {
            Vec3 v = e == 1.f ? t.x->end : t.x->start + (t.x->end - t.x->start) * e;
            const float phase = e * static_cast<float>(t.x->count);
            const float hop = phase - std::floor(phase);  // 0 at every landing
            v.y += 4.f * t.x->power * hop * (1.f - hop);
            if (t.flags & kSnapping) v = Round(v);
            WriteVector(*tr, t.x->property, v);
            break;
        }
        case TweenKind::Punch:
            WriteVector(*tr, t.x->property, t.x->start + PunchOffset(t, e));
            break;
        case TweenKind::Shake:
            WriteVector(*tr, t.x->property, t.x->start + ShakeOffset(t, e));
            break;
        default:
            break;
    }
}

}  // namespace qv
