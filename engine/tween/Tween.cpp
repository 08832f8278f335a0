#include "engine/tween/Tween.h"

#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

namespace qv {

namespace {
TweenManager& M() {
    return TweenManager::Get();
}
ObjectId IdOf(const Object* o) {
    return o ? o->Id() : ObjectId{};
}
}  // namespace

TweenHandle Tween::Move(Transform* transform, const Vec3& end, float duration) {
    return M().CreateVector(transform, TweenProperty::Position, end, duration);
}

TweenHandle Tween::LocalMove(Transform* transform, const Vec3& end, float duration) {
    return M().CreateVector(transform, TweenProperty::LocalPosition, end, duration);
}

TweenHandle Tween::Rotate(Transform* transform, const Vec3& endEuler, float duration, RotateMode mode) {
    return M().CreateRotation(transform, false, endEuler, duration, mode);
}

TweenHandle Tween::LocalRotate(Transform* transform, const Vec3& endEuler, float duration, RotateMode mode) {
    return M().CreateRotation(transform, true, endEuler, duration, mode);
}

TweenHandle Tween::Scale(Transform* transform, const Vec3& end, float duration) {
    return M().CreateVector(transform, TweenProperty::LocalScale, end, duration);
}

TweenHandle Tween::Scale(Transform* transform, float end, float duration) {
    return Scale(transform, Vec3(end), duration);
}

TweenHandle Tween::Jump(Transform* transform, const Vec3& end, float jumpPower, int numJumps,
                        float duration) {
    return M().CreateJump(transform, false, end, jumpPower, numJumps, duration);
}

TweenHandle Tween::LocalJump(Transform* transform, const Vec3& end, float jumpPower, int numJumps,
                             float duration) {
    return M().CreateJump(transform, true, end, jumpPower, numJumps, duration);
}

TweenHandle Tween::PunchScale(Transform* transform, const Vec3& punch, float duration, int vibrato,
                              float elasticity) {
    return M().CreatePunch(transform, TweenProperty::LocalScale, punch, duration, vibrato, elasticity);
}

TweenHandle Tween::PunchPosition(Transform* transform, const Vec3& punch, float duration, int vibrato,
                                 float elasticity) {
    return M().CreatePunch(transform, TweenProperty::LocalPosition, punch, duration, vibrato, elasticity);
}

TweenHandle Tween::ShakeScale(Transform* transform, const Vec3& strength, float duration, int vibrato,
                              float randomness, bool fadeOut, bool fullRandomness) {
    return M().CreateShake(transform, TweenProperty::LocalScale, strength, duration, vibrato, randomness,
                           fadeOut, fullRandomness);
}

TweenHandle Tween::ShakePosition(Transform* transform, const Vec3& strength, float duration, int vibrato,
                                 float randomness, bool fadeOut, bool fullRandomness) {
    return M().CreateShake(transform, TweenProperty::LocalPosition, strength, duration, vibrato, randomness,
                           fadeOut, fullRandomness);
}

TweenHandle Tween::To(int from, int to, float duration, InplaceFunction<void(int)> onValue) {
    return M().CreateInt(from, to, duration, std::move(onValue));
}

TweenHandle Tween::To(float from, float to, float duration, InplaceFunction<void(float)> onValue) {
    return M().CreateFloat(from, to, duration, std::move(onValue));
}

TweenHandle Tween::DelayedCall(float delay, InplaceFunction<void()> callback, bool ignoreTimeScale) {
    return M().CreateDelayedCall(delay, std::move(callback), ignoreTimeScale);
}

Sequence Tween::CreateSequence() {
    return M().CreateSequence();
}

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
