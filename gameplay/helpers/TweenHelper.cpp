/*
 * Builds the game's short motions from the tween library's primitives and adds easing and
 * completion to them. No state is kept between calls: what a motion needs at its end is captured
 * in its completion, with objects to hide or release held by Ref and looked up again then. Motions
 * with stages go through a sequence, in which Append waits for what came before and Join runs
 * beside the last appended tween.
 */
#include "gameplay/helpers/TweenHelper.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "gameplay/pickables/Pickable.h"

namespace qv {
namespace {

constexpr float kShrinkDuration = 0.2f;
constexpr float kParentJumpDuration = 0.4f;
// Shrinks stop just above zero, because a transform scaled to exactly zero has no inverse matrix.
constexpr Vec3 kNearZero{math::kEpsilon, math::kEpsilon, math::kEpsilon};

// A motion of nothing is a caller's fault, not something to skip quietly.
template <class T>
T* Require(T* p, const char* what) {
    // Needed where a pointer is dereferenced, or a sequence created, before the tween library gets
    // to see it.
    if (!p) throw std::invalid_argument(what);
    return p;
}

// Completion that hides the transform's object, if it is still there.
InplaceFunction<void()> Deactivate(Transform* transform) {
    // Reads the transform without a check, so callers reject null first. The Ref is there because
    // the object may be destroyed while the tween runs.
    return [object = Ref<GameObject>(transform->gameObject())] {
        if (GameObject* go = object.get()) go->SetActive(false);
    };
}

}  // namespace

void TweenHelper::Jump(Transform* item, const Vec3& target, float duration) {
    Tween::Jump(item, target, 1.f, 1, duration).SetRecyclable(true);
    Tween::LocalRotate(item, Vec3(0.f, 180.f, 0.f), duration).SetRecyclable(true);
}

TweenHandle TweenHelper::Jump(Transform* transform, const Vec3& targetPoint, float jumpPower, int numJumps,
                              float duration) {
    TweenHandle jump = Tween::Jump(transform, targetPoint, jumpPower, numJumps, duration);
    jump.SetEase(Ease::Linear).SetRecyclable(true);
    return jump;
}

void TweenHelper::Jump(Transform* transform, const Vec3& targetPoint, float jumpPower, int numJumps,
                       float duration, Action onComplete) {
    Tween::Jump(transform, targetPoint, jumpPower, numJumps, duration)
        .SetRecyclable(true)
        .OnComplete(std::move(onComplete));
}

TweenHandle TweenHelper::Jump(Transform* transform, Transform* targetPoint) {
    const Vec3 end = Require(targetPoint, "jump needs a target transform")->Position();
    TweenHandle jump = Tween::Jump(transform, end, 1.f, 1, 1.f);
    jump.SetRecyclable(true);
    return jump;
}

void TweenHelper::JumpToDisappearIntoPool(Pickable* pickable, const Vec3& targetPoint, float jumpPower,
                                          int numJumps, float duration) {
    Require(pickable, "no pickable to jump");
    Sequence sequence = Tween::CreateSequence();
    sequence.Append(Jump(pickable->transform(), targetPoint, jumpPower, numJumps, duration));
    // The shrink waits for the jump: with duration 0.5 it runs from 0.5 to 0.7 s, and its own
    // completion then releases the item.
    sequence.Append(DisappearSlowlyToPool(pickable));
    sequence.SetRecyclable(true);
}

TweenHandle TweenHelper::DisappearSlowlyToPool(Pickable* pickable) {
    TweenHandle shrink =
        Tween::Scale(Require(pickable, "no pickable to shrink")->transform(), kNearZero, kShrinkDuration);
    shrink.SetRecyclable(true).OnComplete([item = Ref<Pickable>(pickable)] {
        if (Pickable* p = item.get()) p->ReleaseToPool();
    });
    return shrink;
}

void TweenHelper::SetParentAndJump(Transform* transform, Transform* to, Action onJumped) {
    // Reparenting comes first: the world position is kept, so the hop starts where the item is
    // seen, and local zero then means the new parent's origin.
    Require(transform, "no transform to move")->SetParent(to, true);
    Tween::LocalJump(transform, Vec3(0.f), 1.f, 1, kParentJumpDuration)
        .SetRecyclable(true)
        .OnComplete(std::move(onJumped));
    Tween::Scale(transform, 0.00001f, kParentJumpDuration)
        .SetEase(Ease::InBack, 5.f)
        .SetRecyclable(true)
        .OnComplete(Deactivate(transform));
}

void TweenHelper::ShowSlowly(Transform* transform, const Vec3& targetScale, float duration,
                             Action onComplete) {
    // Growth starts from whatever scale is there; after DisappearSlowly that is near zero.
    // Out-back overshoots targetScale before settling on it.
    Require(transform, "no transform to show")->gameObject()->SetActive(true);
    Tween::Scale(transform, targetScale, duration)
        .SetEase(Ease::OutBack, 2.f)
        .OnComplete(std::move(onComplete));
}

void TweenHelper::DisappearSlowly(Transform* transform) {
    Require(transform, "no transform to shrink");
    Tween::Scale(transform, kNearZero, kShrinkDuration).SetRecyclable(true).OnComplete(Deactivate(transform));
}

void TweenHelper::DisappearSlowly(Transform* transform, float duration, Action onCompleted) {
    // In-back swells the object slightly before shrinking it. The object stays active at a
    // near-zero scale, so hiding it is up to onCompleted.
    Tween::Scale(transform, kNearZero, duration)
        .SetEase(Ease::InBack, 2.f)
        .SetRecyclable(true)
        .OnComplete(std::move(onCompleted));
}

void TweenHelper::SpendResource(int requiredResource, int collectedResource, int myResource,
                                TweenHandle& resourceSpendingTween, float spendingSpeed,
                                Ease resourceSpendEase, IntAction onTweenUpdate) {
    if (requiredResource < 1) throw std::invalid_argument("a price must be at least 1");
    // Stops at what the payer can afford: for a price of 100 with 40 paid, 30 in hand ends at 70,
    // and 80 in hand at 100.
    const int end =
        myResource < requiredResource - collectedResource ? collectedResource + myResource : requiredResource;
    // Time follows the end count, not the distance: ending at 70 of 100 takes 0.7 x spendingSpeed,
    // whether counting starts at 0 or at 40.
    const float duration = static_cast<float>(end) / static_cast<float>(requiredResource) * spendingSpeed;
    resourceSpendingTween = Tween::To(collectedResource, end, duration, std::move(onTweenUpdate));
    resourceSpendingTween.SetEase(resourceSpendEase);
}

void TweenHelper::MoveUI(Transform* trans, const Vec3& target, float duration, Action onComplete) {
    Require(trans, "no image to move");  // before the sequence exists, so nothing is left behind
    Sequence sequence = Tween::CreateSequence();
    // With duration 1, move and growth fill 0 to 0.3 s, the shrink 0.3 to 1.3 s and the glide 0.3
    // to 1 s. Each Join starts with the tween appended just before it, so the order of these calls
    // sets the timing.
    sequence.Append(Tween::Move(trans, target, 0.3f * duration));
    sequence.Join(Tween::Scale(trans, Vec3(1.f), 0.3f * duration));
    sequence.Append(Tween::Scale(trans, Vec3(0.5f), duration).SetEase(Ease::InBack, 5.f));
    sequence.Join(Tween::LocalMove(trans, Vec3(0.f), 0.7f * duration).SetEase(Ease::InQuart));
    sequence.AppendCallback(std::move(onComplete));
    sequence.SetRecyclable(true);
}

void TweenHelper::PunchScale(Transform* trans, const Vec3& targetScale, float duration) {
    Tween::PunchScale(trans, targetScale, duration, {.vibrato = 2}).SetRecyclable(true);
}

void TweenHelper::ShakeScale(Transform* trans, const Vec3& targetScale, float duration) {
    Tween::ShakeScale(trans, targetScale, duration, {.fullRandomness = true}).SetRecyclable(true);
}

void TweenHelper::ShakePosition(Transform* trans, const Vec3& strength, float duration) {
    Tween::ShakePosition(trans, strength, duration, {.fullRandomness = true}).SetRecyclable(true);
}

void TweenHelper::DelayedCall(float delay, Action callback) {
    Tween::DelayedCall(delay, std::move(callback), true);
}

void TweenHelper::CompleteAll(Transform* transform) {
    Tween::CompleteAll(transform);
}

void TweenHelper::KillAllTweens(Transform* transform) {
    Tween::KillAll(transform);
}

}  // namespace qv
