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

Vec3 Round(const Vec3& v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}

// Oscillates around zero vibrato x duration times, dying out linearly; the backward swings are scaled by
// elasticity. 0 at both ends.
Vec3 PunchOffset(const TweenSlot& t, float u) {
    const int swings = std::max(1, static_cast<int>(std::lround(t.count * t.duration)));
    float s = std::sin(kTwoPi * static_cast<float>(swings) * u);
    if (s < 0.f) s *= t.power;
    return t.end * ((1.f - u) * s);
}

// Point i of the shake path (0 and n are the rest position).
Vec3 ShakePoint(const TweenSlot& t, int i, int n) {
    if (i <= 0 || i >= n) return Vec3(0.f);
    const float amplitude = (t.flags & kFadeOut) ? 1.f - static_cast<float>(i) / static_cast<float>(n) : 1.f;
    Vec3 dir = HashVector(t.seed, i);
    if (!(t.flags & kFullRandom)) {
        // Harmonic: swing back and forth along one axis, each swing turned by up to `randomness`.
        Vec3 axis = HashVector(t.seed, -1);
        if (glm::dot(axis, axis) < 1e-6f) axis = Vec3(1, 0, 0);
        axis = glm::normalize(axis) * ((i & 1) ? 1.f : -1.f);
        dir = axis + dir * (t.power / 180.f);
        const float len = glm::length(dir);
        dir = len > 1e-6f ? dir / len : axis;
    }
    return t.end * dir * amplitude;
}

Vec3 ShakeOffset(const TweenSlot& t, float u) {
    const int n = std::max(2, static_cast<int>(std::lround(t.count * t.duration)));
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
    if (t.loopType == LoopType::Yoyo && (c.loop & 1)) c.local = d - c.local;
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
                // Slots are 512 bytes apart: fetch the hot line and the value callback's ahead of use.
                const char* ahead = reinterpret_cast<const char*>(&At(_active[i + kPrefetchAhead]));
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
            TweenSlot& t = At(_active[i]);
            if ((t.flags & (kAlive | kPlaying | kNested | kCompleted)) != (kAlive | kPlaying)) continue;
            if (t.startFrame == frame) continue;
            Advance(t, (t.flags & kUnscaled) ? unscaledDelta : scaledDelta);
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
    if ((t.flags & kStarted) && t.kind < TweenKind::Delay && local < t.duration - kTimeTolerance) {
        // Inside the current cycle of a started value tween: no cycle arithmetic needed.
        float f = static_cast<float>(local) / t.duration;
        if (t.flags & kReversed) f = 1.f - f;
        Apply(t, t.ease == Ease::Linear ? f : Easing::Evaluate(t.ease, f, t.easeOvershoot, t.easePeriod));
    } else {
        finished = Render(t, t.time, true);
    }
    if (!(t.flags & kAlive) || t.epoch != epoch) return;
    if (t.flags & kHasOnUpdate) {
        t.onUpdate();
        if (!(t.flags & kAlive) || t.epoch != epoch) return;
    }
    if (finished) Finish(t, true);
}

void TweenManager::Finish(TweenSlot& t, bool callbacks) {
    t.flags = static_cast<uint16_t>((t.flags | kCompleted) & ~kPlaying);
    const uint32_t epoch = ++t.epoch;
    if (callbacks && t.onComplete) t.onComplete();
    if ((t.flags & kAlive) && (t.flags & kAutoKill) && t.epoch == epoch) KillSlot(t);
}

bool TweenManager::Render(TweenSlot& t, double time, bool callbacks) {
    return t.kind == TweenKind::Sequence ? RenderSequence(t, time, callbacks) : RenderLeaf(t, time);
}

bool TweenManager::RenderLeaf(TweenSlot& t, double time) {
    if (!(t.flags & kStarted) && !Start(t)) return false;
    const Cycle c = CycleAt(t, time);
    t.cycleStart = static_cast<double>(t.delay) + static_cast<double>(t.duration) * c.loop;
    const bool reversed = t.loopType == LoopType::Yoyo && (c.loop & 1);
    t.flags = static_cast<uint16_t>(reversed ? (t.flags | kReversed) : (t.flags & ~kReversed));
    const float f = t.duration > 0.f ? static_cast<float>(c.local / t.duration) : 1.f;
    const float e = t.ease == Ease::Linear ? f : Easing::Evaluate(t.ease, f, t.easeOvershoot, t.easePeriod);
    Apply(t, e);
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
            if (relative) t.toInt += t.fromInt;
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
    auto* tr = static_cast<Transform*>(ObjectTable::Get(t.transform));
    if (!tr) {
        KillSlot(t);
        return false;
    }
    if (t.kind == TweenKind::Rotation) {
        t.startRotation = t.property == TweenProperty::Rotation ? tr->Rotation() : tr->LocalRotation();
        t.start = math::ToEuler(t.startRotation);
        if (relative) {
            t.end += t.start;
        } else if (t.rotateMode == RotateMode::Fast) {
            t.endRotation = math::FromEuler(t.end);
        }
        return true;
    }
    t.start = ReadVector(*tr, t.property);
    if (relative && (t.kind == TweenKind::Vector || t.kind == TweenKind::Jump)) t.end += t.start;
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
            const double span = static_cast<double>(t.toInt) - t.fromInt;
            const int v = static_cast<int>(t.fromInt + std::llround(span * e));
            if (t.onInt) t.onInt(v);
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
    auto* tr = static_cast<Transform*>(ObjectTable::Get(t.transform));
    if (!tr) {
        KillSlot(t);
        return;
    }
    switch (t.kind) {
        case TweenKind::Vector: {
            Vec3 v = e == 1.f ? t.end : t.start + (t.end - t.start) * e;
            if (t.flags & kSnapping) v = Round(v);
            WriteVector(*tr, t.property, v);
            break;
        }
        case TweenKind::Rotation: {
            Quat q;
            if ((t.flags & kRelative) || t.rotateMode == RotateMode::FastBeyond360) {
                q = math::FromEuler(t.start + (t.end - t.start) * e);
            } else {
                q = e == 1.f ? t.endRotation : glm::slerp(t.startRotation, t.endRotation, e);
            }
            if (t.property == TweenProperty::Rotation) {
                tr->SetRotation(q);
            } else {
                tr->SetLocalRotation(q);
            }
            break;
        }
        case TweenKind::Jump: {
            Vec3 v = e == 1.f ? t.end : t.start + (t.end - t.start) * e;
            const float phase = e * static_cast<float>(t.count);
            const float hop = phase - std::floor(phase);  // 0 at every landing
            v.y += 4.f * t.power * hop * (1.f - hop);
            if (t.flags & kSnapping) v = Round(v);
            WriteVector(*tr, t.property, v);
            break;
        }
        case TweenKind::Punch:
            WriteVector(*tr, t.property, t.start + PunchOffset(t, e));
            break;
        case TweenKind::Shake:
            WriteVector(*tr, t.property, t.start + ShakeOffset(t, e));
            break;
        default:
            break;
    }
}

}  // namespace qv
