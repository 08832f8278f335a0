/*
 * Turns each call into one pooled slot: a helper asks the manager for a slot of the right kind,
 * writes that kind's end values and parameters into it, and hands back a handle made from the
 * slot. Start values are not set here for transform tweens; the kind's start function in
 * TweenKinds.cpp captures them later, so settings chained onto the handle can still change how the
 * end is read. The public functions mostly choose a helper and a property. Per-target operations
 * and the default ease go straight to the manager, with the target passed as an id.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenManager.h"

namespace qv {

// Each function creates its kind of tween and fills in that kind's values and parameters (TweenKinds.h).
namespace {

// Get returns a reference, so the functions here need no null test, unlike the handle methods,
// which go through Current and check it.
TweenManager& M() {
    return TweenManager::Get();
}

// A null object becomes a default id, for which the per-target operations reach no tweens.
ObjectId IdOf(const Object* o) {
    return o ? o->Id() : ObjectId{};
}

// Moves and scales share one kind; property alone decides what StartVector reads and ApplyVector
// writes.
TweenHandle VectorTween(Transform* transform, TweenProperty property, const Vec3& end, float duration) {
    TweenManager& m = M();
    TweenSlot& t = m.CreateOnTransform(TweenKind::Vector, transform, property, duration);
    // Stored as given. If SetRelative follows, StartVector adds the start value: an end y of 2 on
    // a transform at y 3 becomes 5.
    t.x->end = end;
    return m.HandleOf(t);
}

TweenHandle RotationTween(Transform* transform, TweenProperty property, const Vec3& endEuler, float duration,
                          RotateMode mode) {
    TweenManager& m = M();
    TweenSlot& t = m.CreateOnTransform(TweenKind::Rotation, transform, property, duration);
    // Kept as Euler angles because relative and FastBeyond360 rotations interpolate the angles
    // themselves, which can describe more than one full turn.
    t.x->end = endEuler;
    // Both quaternions are identity placeholders. StartRotation always replaces the first, and the
    // second only for absolute Fast rotations, the one case that reads it.
    t.x->params.rotation = {.mode = mode, .startRotation = Quat(1, 0, 0, 0), .endRotation = Quat(1, 0, 0, 0)};
    return m.HandleOf(t);
}

TweenHandle JumpTween(Transform* transform, TweenProperty property, const Vec3& end, float jumpPower,
                      int numJumps, float duration) {
    TweenManager& m = M();
    TweenSlot& t = m.CreateOnTransform(TweenKind::Jump, transform, property, duration);
    t.x->end = end;
    // At least one hop: a count of 0 would hold the phase in ApplyJump at 0 and leave a plain
    // straight line.
    t.x->params.jump = {.height = jumpPower, .count = std::max(1, numJumps)};
    return m.HandleOf(t);
}

TweenHandle PunchTween(Transform* transform, TweenProperty property, const Vec3& punch, float duration,
                       const PunchSettings& s) {
    TweenManager& m = M();
    TweenSlot& t = m.CreateOnTransform(TweenKind::Punch, transform, property, duration);
    // No end is stored, since a punch is an offset that returns to the start value. Elasticity
    // scales the backward swings: 0 removes them, 1 makes them as strong as the forward ones.
    t.x->params.punch = {
        .punch = punch, .vibrato = std::max(1, s.vibrato), .elasticity = std::clamp(s.elasticity, 0.f, 1.f)};
    return m.HandleOf(t);
}

TweenHandle ShakeTween(Transform* transform, TweenProperty property, const Vec3& strength, float duration,
                       const ShakeSettings& s) {
    TweenManager& m = M();
    TweenSlot& t = m.CreateOnTransform(TweenKind::Shake, transform, property, duration);
    // ShakePoint divides randomness by 180, so the clamp keeps that weight between 0 and 1. The
    // seed is drawn once, here, which makes the path a fixed function of progress instead of new
    // noise on every update.
    t.x->params.shake = {.strength = strength,
                         .vibrato = std::max(1, s.vibrato),
                         .randomness = std::clamp(s.randomness, 0.f, 180.f),
                         .fadeOut = s.fadeOut,
                         .fullRandomness = s.fullRandomness,
                         .seed = static_cast<uint32_t>(Random::Engine()())};
    return m.HandleOf(t);
}

}  // namespace

TweenHandle Tween::Move(Transform* transform, const Vec3& end, float duration) {
    return VectorTween(transform, TweenProperty::Position, end, duration);
}

TweenHandle Tween::LocalMove(Transform* transform, const Vec3& end, float duration) {
    return VectorTween(transform, TweenProperty::LocalPosition, end, duration);
}

TweenHandle Tween::Rotate(Transform* transform, const Vec3& endEuler, float duration, RotateMode mode) {
    return RotationTween(transform, TweenProperty::Rotation, endEuler, duration, mode);
}

TweenHandle Tween::LocalRotate(Transform* transform, const Vec3& endEuler, float duration, RotateMode mode) {
    return RotationTween(transform, TweenProperty::LocalRotation, endEuler, duration, mode);
}

TweenHandle Tween::Scale(Transform* transform, const Vec3& end, float duration) {
    return VectorTween(transform, TweenProperty::LocalScale, end, duration);
}

// Uses one factor for all three axes: 2 becomes (2, 2, 2).
TweenHandle Tween::Scale(Transform* transform, float end, float duration) {
    return Scale(transform, Vec3(end), duration);
}

TweenHandle Tween::Jump(Transform* transform, const Vec3& end, float jumpPower, int numJumps,
                        float duration) {
    return JumpTween(transform, TweenProperty::Position, end, jumpPower, numJumps, duration);
}

TweenHandle Tween::LocalJump(Transform* transform, const Vec3& end, float jumpPower, int numJumps,
                             float duration) {
    return JumpTween(transform, TweenProperty::LocalPosition, end, jumpPower, numJumps, duration);
}

TweenHandle Tween::PunchScale(Transform* transform, const Vec3& punch, float duration,
                              const PunchSettings& settings) {
    return PunchTween(transform, TweenProperty::LocalScale, punch, duration, settings);
}

// Captures and writes the local position, so the swing is measured in the parent's space and a
// moving parent still carries the object along.
TweenHandle Tween::PunchPosition(Transform* transform, const Vec3& punch, float duration,
                                 const PunchSettings& settings) {
    return PunchTween(transform, TweenProperty::LocalPosition, punch, duration, settings);
}

TweenHandle Tween::ShakeScale(Transform* transform, const Vec3& strength, float duration,
                              const ShakeSettings& settings) {
    return ShakeTween(transform, TweenProperty::LocalScale, strength, duration, settings);
}

TweenHandle Tween::ShakePosition(Transform* transform, const Vec3& strength, float duration,
                                 const ShakeSettings& settings) {
    return ShakeTween(transform, TweenProperty::LocalPosition, strength, duration, settings);
}

// A kind of its own, not a wrapper around the float version, because a float cannot hold every
// large int exactly.
TweenHandle Tween::To(int from, int to, float duration, InplaceFunction<void(int)> onValue) {
    TweenManager& m = M();
    TweenSlot& t = m.Create(TweenKind::Int, duration);
    t.x->params.integer = {.from = from, .to = to};
    t.x->onInt = std::move(onValue);
    return m.HandleOf(t);
}

TweenHandle Tween::To(float from, float to, float duration, InplaceFunction<void(float)> onValue) {
    TweenManager& m = M();
    TweenSlot& t = m.Create(TweenKind::Float, duration);
    t.fromValue = from;
    t.toValue = to;
    t.onFloat = std::move(onValue);
    return m.HandleOf(t);
}

// The wait is the duration of a tween that has no value, and the callback is its completion
// action. So calling OnComplete on the returned handle replaces the callback, SetDelay adds to the
// wait, and a plain Kill cancels the call.
TweenHandle Tween::DelayedCall(float delay, InplaceFunction<void()> callback, bool ignoreTimeScale) {
    TweenManager& m = M();
    TweenSlot& t = m.Create(TweenKind::Delay, delay);
    t.ease = Ease::Linear;
    t.x->onComplete = std::move(callback);
    // The same flag that SetUpdate sets, written directly because the slot is already at hand.
    if (ignoreTimeScale) t.flags |= tweenflag::kUnscaled;
    return m.HandleOf(t);
}

Sequence Tween::CreateSequence() {
    return M().CreateSequence();
}

// Silent unless asked: withCallbacks defaults to false here, but to true in TweenHandle::Complete.
int Tween::CompleteAll(const Object* target, bool withCallbacks) {
    return M().CompleteAll(IdOf(target), withCallbacks);
}

int Tween::KillAll(const Object* target, bool complete) {
    return M().KillAll(IdOf(target), complete);
}

int Tween::PauseAll(const Object* target) {
    return M().PauseAll(IdOf(target));
}

int Tween::PlayAll(const Object* target) {
    return M().PlayAll(IdOf(target));
}

void Tween::SetDefaultEase(Ease ease, float overshoot) {
    M().SetDefaultEase(ease, overshoot);
}

Ease Tween::DefaultEase() {
    return M().DefaultEase();
}

}  // namespace qv
