/*
 * Holds the behaviour of each tween kind as a pair of functions in a table that is indexed by the
 * kind. A start function captures the start value in the slot where needed and resolves a relative
 * end. An apply function then computes the value from the slot and the eased progress e alone,
 * never from the previous update, so errors don't build up and e may move in either direction. For
 * transform kinds start has to run before the first apply, and both need a live transform.
 */
#include "engine/tween/TweenKinds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/tween/TweenSlot.h"

namespace qv {

using namespace tweenflag;

namespace {

constexpr float kTwoPi = 6.28318530717959f;

Vec3 Round(const Vec3& v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}

// Must pair the same properties as WriteVector, or a tween would start from one property and write
// another. Anything not listed counts as the local position.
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

// Returns the exact end at e = 1, where rounding could miss it: from 1e8 to 1, the float
// difference rounds to -1e8 and the sum would be 0. Other values of e may lie outside 0 to 1 with
// overshooting eases and then extrapolate.
Vec3 Lerp(const TweenSlot& t, float e) {
    return e == 1.f ? t.x->end : t.x->start + (t.x->end - t.x->start) * e;
}

// ---- plain values ----

void StartFloat(TweenSlot& t, Transform*) {
    // The offset is folded into the stored end, so a second run would add it again: from 5 by 10
    // gives 15, then 25.
    if (t.flags & kRelative) t.toValue += t.fromValue;
}

void ApplyFloat(TweenSlot& t, Transform*, float e) {
    float v = t.fromValue + (t.toValue - t.fromValue) * e;
    if (t.flags & kSnapping) v = std::round(v);
    if (t.onFloat) t.onFloat(v);
}

void StartInt(TweenSlot& t, Transform*) {
    IntParams& p = t.x->params.integer;
    if (t.flags & kRelative) p.to += p.from;
}

void ApplyInt(TweenSlot& t, Transform*, float e) {
    const IntParams& p = t.x->params.integer;
    // Taken in double because the difference of two ints can exceed the int range, as from
    // -2000000000 to 2000000000.
    const double span = static_cast<double>(p.to) - p.from;
    // Halves round away from zero: from 0 to 10 at e = 0.25 is 2.5 and gives 3.
    const int v = static_cast<int>(p.from + std::llround(span * e));
    if (t.x->onInt) t.x->onInt(v);
}

// ---- moves and scales ----

void StartVector(TweenSlot& t, Transform* tr) {
    // Also the start function of jumps, which share this start and end.
    t.x->start = ReadVector(*tr, t.x->property);
    if (t.flags & kRelative) t.x->end += t.x->start;
}

void ApplyVector(TweenSlot& t, Transform* tr, float e) {
    Vec3 v = Lerp(t, e);
    if (t.flags & kSnapping) v = Round(v);
    WriteVector(*tr, t.x->property, v);
}

// ---- rotations ----

void StartRotation(TweenSlot& t, Transform* tr) {
    RotationParams& p = t.x->params.rotation;
    p.startRotation = t.x->property == TweenProperty::Rotation ? tr->Rotation() : tr->LocalRotation();
    // The start is kept in both forms: the quaternion for slerp, the angles for the paths that
    // interpolate angles.
    t.x->start = math::ToEuler(p.startRotation);
    if (t.flags & kRelative) {
        t.x->end += t.x->start;
    } else if (p.mode == RotateMode::Fast) {
        // Converted once here for all updates. This condition must match the slerp branch in
        // ApplyRotation, the only reader of endRotation.
        p.endRotation = math::FromEuler(t.x->end);
    }
}

void ApplyRotation(TweenSlot& t, Transform* tr, float e) {
    const RotationParams& p = t.x->params.rotation;
    Quat q;
    // Interpolating angles keeps whole turns: 0 to 720 degrees passes 180 at e = 0.25. As
    // quaternions, both ends would be the same orientation and nothing would turn.
    if ((t.flags & kRelative) || p.mode == RotateMode::FastBeyond360) {
        q = math::FromEuler(t.x->start + (t.x->end - t.x->start) * e);
    } else {
        // Slerp takes the shorter way, so 0 to 270 degrees about one axis turns 90 degrees
        // backward.
        q = e == 1.f ? p.endRotation : glm::slerp(p.startRotation, p.endRotation, e);
    }
    if (t.x->property == TweenProperty::Rotation) {
        tr->SetRotation(q);
    } else {
        tr->SetLocalRotation(q);
    }
}

// ---- jumps: a straight line plus one parabola per hop ----

void ApplyJump(TweenSlot& t, Transform* tr, float e) {
    const JumpParams& p = t.x->params.jump;
    Vec3 v = Lerp(t, e);
    // The whole part of phase counts finished hops and the fraction is the place within the
    // current one. The product hop * (1 - hop) peaks at 1/4, hence the factor 4. With 2 hops of
    // height 3, e = 0.25 gives hop 0.5 and adds 3; e = 0.5 is a landing and adds 0.
    const float phase = e * static_cast<float>(p.count);
    const float hop = phase - std::floor(phase);  // 0 at every landing
    v.y += 4.f * p.height * hop * (1.f - hop);
    if (t.flags & kSnapping) v = Round(v);
    WriteVector(*tr, t.x->property, v);
}

// ---- punches and shakes: offsets around the start, 0 at both ends ----

void StartInPlace(TweenSlot& t, Transform* tr) {
    // Leaves end alone and ignores the relative flag, since the offsets are relative to the start
    // already.
    t.x->start = ReadVector(*tr, t.x->property);
}

// Oscillates around zero vibrato x duration times, dying out linearly; the backward swings are scaled by
// elasticity.
Vec3 PunchOffset(const TweenSlot& t, float u) {
    const PunchParams& p = t.x->params.punch;
    // A whole number of swings brings the sine back to 0 at the end: vibrato 5 over 0.5 seconds is
    // 2.5 and becomes 3. Very short tweens still get one swing.
    const int swings = std::max(1, static_cast<int>(std::lround(p.vibrato * t.duration)));
    float s = std::sin(kTwoPi * static_cast<float>(swings) * u);
    if (s < 0.f) s *= p.elasticity;
    // The fade factor is exactly 0 at u = 1, which also removes the sine's small rounding error
    // there.
    return p.punch * ((1.f - u) * s);
}

void ApplyPunch(TweenSlot& t, Transform* tr, float e) {
    WriteVector(*tr, t.x->property, t.x->start + PunchOffset(t, e));
}

// Scrambles the bits so that neighbouring inputs give unrelated-looking results. It must stay free
// of state, because the same shake points are computed again on every update.
uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Three numbers in [-1, 1], fixed by (seed, i).
Vec3 HashVector(uint32_t seed, int i) {
    // Seed and index fill separate halves, so different pairs never share an input. The cast of i
    // keeps -1 from extending its sign bits over the seed.
    const uint64_t h = Mix((static_cast<uint64_t>(seed) << 32) ^ static_cast<uint32_t>(i));
    auto unit = [](uint64_t bits) {
        // Maps 21 bits onto the range: 0 gives -1 and 0x1FFFFF gives 1. Three such fields use 63
        // of the 64 bits.
        return static_cast<float>(bits & 0x1FFFFF) / float(0x1FFFFF) * 2.f - 1.f;
    };
    return {unit(h), unit(h >> 21), unit(h >> 42)};
}

// Point i of the shake path (0 and n are the rest position).
Vec3 ShakePoint(const ShakeParams& p, int i, int n) {
    if (i <= 0 || i >= n) return Vec3(0.f);
    // With n = 4, points 1, 2 and 3 get 0.75, 0.5 and 0.25.
    const float amplitude = p.fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(n) : 1.f;
    Vec3 dir = HashVector(p.seed, i);
    if (!p.fullRandomness) {
        // Harmonic: swing back and forth along one axis, each swing turned by up to `randomness`.
        Vec3 axis = HashVector(p.seed, -1);
        // The axis comes from index -1, which no path point uses, so all swings share it. A nearly
        // zero vector cannot be normalized and is replaced by the x axis.
        if (glm::dot(axis, axis) < 1e-6f) axis = Vec3(1, 0, 0);
        axis = glm::normalize(axis) * ((i & 1) ? 1.f : -1.f);
        dir = axis + dir * (p.randomness / 180.f);
        const float len = glm::length(dir);
        // Normalizing gives each swing the same length before strength and fade. If the axis and
        // the random part cancel out, the plain axis is used.
        dir = len > 1e-6f ? dir / len : axis;
    }
    return p.strength * dir * amplitude;
}

Vec3 ShakeOffset(const TweenSlot& t, float u) {
    const ShakeParams& p = t.x->params.shake;
    // At least two segments, because with one both points would be rest positions and nothing
    // would move.
    const int n = std::max(2, static_cast<int>(std::lround(p.vibrato * t.duration)));
    const float x = std::clamp(u, 0.f, 1.f) * static_cast<float>(n);
    // The cap makes u = 1 the end of the last segment, not the start of one past it. With n = 5, u
    // = 0.5 gives x = 2.5, halfway between points 2 and 3.
    const int i = std::min(static_cast<int>(x), n - 1);
    const float f = x - static_cast<float>(i);
    const Vec3 a = ShakePoint(p, i, n);
    return a + (ShakePoint(p, i + 1, n) - a) * f;
}

void ApplyShake(TweenSlot& t, Transform* tr, float e) {
    WriteVector(*tr, t.x->property, t.x->start + ShakeOffset(t, e));
}

}  // namespace

// clang-format off
constexpr TweenKindInfo kTweenKinds[kTweenKindCount] = {
    // kind                 name             value  transform marker  start           apply
    {TweenKind::Float,      "float",         true,  false,    false,  &StartFloat,    &ApplyFloat},
    {TweenKind::Int,        "int",           true,  false,    false,  &StartInt,      &ApplyInt},
    {TweenKind::Vector,     "move or scale", true,  true,     false,  &StartVector,   &ApplyVector},
    {TweenKind::Rotation,   "rotation",      true,  true,     false,  &StartRotation, &ApplyRotation},
    {TweenKind::Jump,       "jump",          true,  true,     false,  &StartVector,   &ApplyJump},
    {TweenKind::Punch,      "punch",         true,  true,     false,  &StartInPlace,  &ApplyPunch},
    {TweenKind::Shake,      "shake",         true,  true,     false,  &StartInPlace,  &ApplyShake},
    {TweenKind::Delay,      "delayed call",  false, false,    false,  nullptr,        nullptr},
    {TweenKind::Sequence,   "sequence",      false, false,    false,  nullptr,        nullptr},
    {TweenKind::Callback,   "callback",      false, false,    true,   nullptr,        nullptr},
    {TweenKind::Interval,   "interval",      false, false,    true,   nullptr,        nullptr},
};
// clang-format on

namespace {

// Runs at compile time, so a wrong table stops the build. Order matters because KindInfo indexes
// by the enum value without searching; a forgotten last entry would be zero-filled and fail the
// first test.
constexpr bool EveryKindHasItsEntry() {
    for (size_t i = 0; i < kTweenKindCount; ++i) {
        const TweenKindInfo& k = kTweenKinds[i];
        if (static_cast<size_t>(k.kind) != i || !k.name) return false;
        if (k.value != (k.apply != nullptr)) return false;          // a value is written by apply
        if (k.onTransform && (!k.value || !k.start)) return false;  // transform kinds start from it
        if (k.marker && k.value) return false;
    }
    return true;
}
static_assert(EveryKindHasItsEntry(), "kTweenKinds: one entry per TweenKind, in its order, consistent");

}  // namespace

}  // namespace qv
