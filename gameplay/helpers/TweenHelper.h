#pragma once
#include "engine/core/InplaceFunction.h"
#include "engine/core/MathUtil.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace qv {

class Pickable;
class Transform;

// Every item and prop motion of the game starts here, so that all of them share the same powers,
// durations and curves. Each call starts its tweens at once and returns. Tweens on a transform have it as
// their target, so CompleteAll / KillAllTweens (and Pickable::ReleaseToPool) reach them. Actions are held
// inside the tweens without heap allocation as long as their captures fit an InplaceFunction; an empty
// action means nothing to do. A null transform or pickable is the caller's fault, as in the tween library:
// std::invalid_argument, and no tween is started. (Components check their configured references first
// and log what is missing.)
class TweenHelper {
  public:
    using Action = InplaceFunction<void()>;
    using IntAction = InplaceFunction<void(int)>;

    // An item into a pile slot: one hop of power 1 with a turn to the local rotation (0, 180, 0).
    static void Jump(Transform* item, const Vec3& target, float duration);
    // Linear jump; returns it.
    static TweenHandle Jump(Transform* transform, const Vec3& targetPoint, float jumpPower, int numJumps,
                            float duration);
    // Jump with the default ease and a completion action.
    static void Jump(Transform* transform, const Vec3& targetPoint, float jumpPower, int numJumps,
                     float duration, Action onComplete);
    // One hop of power 1 over a second to where targetPoint is now (it is not followed).
    static TweenHandle Jump(Transform* transform, Transform* targetPoint);

    // The linear jump, then DisappearSlowlyToPool: the item is back in its pool after duration + 0.2 s.
    static void JumpToDisappearIntoPool(Pickable* pickable, const Vec3& targetPoint, float jumpPower,
                                        int numJumps, float duration);
    // Shrinks the item for 0.2 s, then ReleaseToPool; returns the shrink.
    static TweenHandle DisappearSlowlyToPool(Pickable* pickable);

    // Under `to` (keeping the world position), a 0.4 s local hop to its origin (then onJumped) while it
    // shrinks away (then it is deactivated).
    static void SetParentAndJump(Transform* transform, Transform* to, Action onJumped);

    // Activates the object, then grows it from its current scale to targetScale (out-back 2).
    static void ShowSlowly(Transform* transform, const Vec3& targetScale, float duration, Action onComplete);
    // Shrinks it for 0.2 s, then deactivates the object.
    static void DisappearSlowly(Transform* transform);
    // Shrinks it with in-back 2, then onCompleted; deactivates nothing.
    static void DisappearSlowly(Transform* transform, float duration, Action onCompleted);

    // Counts from collectedResource towards requiredResource, as far as myResource reaches, over
    // end / requiredResource x spendingSpeed seconds; onTweenUpdate gets the count on every update. The
    // tween is stored in resourceSpendingTween so that the caller can kill it. requiredResource must be
    // at least 1 (std::invalid_argument otherwise).
    static void SpendResource(int requiredResource, int collectedResource, int myResource,
                              TweenHandle& resourceSpendingTween, float spendingSpeed, Ease resourceSpendEase,
                              IntAction onTweenUpdate);

    // A counter image: for 0.3 x duration it moves to target while growing to full size, then for
    // duration it shrinks to half (in-back 5) while it glides to its parent's origin (0.7 x duration,
    // in-quart); onComplete runs at 1.3 x duration.
    static void MoveUI(Transform* trans, const Vec3& target, float duration, Action onComplete);

    static void PunchScale(Transform* trans, const Vec3& targetScale, float duration);
    static void ShakeScale(Transform* trans, const Vec3& targetScale, float duration);
    static void ShakePosition(Transform* trans, const Vec3& strength, float duration);

    // After delay seconds of real time (the time scale does not hold it up).
    static void DelayedCall(float delay, Action callback);
    // Every tween on the transform jumps to its end, without completion actions (none for null).
    static void CompleteAll(Transform* transform);
    // Every tween on the transform stops where it is, without completion actions (none for null).
    static void KillAllTweens(Transform* transform);
};

}  // namespace qv
