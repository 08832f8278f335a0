#pragma once
#include "engine/core/InplaceFunction.h"
#include "engine/core/MathUtil.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTypes.h"

namespace qv {

class Object;
class Transform;

// The tweening library's front: every motion of the game starts here, on the main thread.
//
// - Each call starts a tween at once and returns its handle for chained settings. A tween created (or
//   restarted) during frame N first advances in the tweens phase of frame N+1, by that frame's delta.
// - Defaults: the library's default ease (out-quad unless SetDefaultEase changed it), no delay, one
//   cycle, scaled time, auto-kill on. Sequences start with a linear ease.
// - Transform tweens take their start values when they start (after any delay), have their transform
//   as target, and die without callbacks once it is destroyed. A null transform is the caller's fault:
//   std::invalid_argument, and no tween is created.
// - Complete() jumps to the end; a tween with infinite loops has no end and is left running.
// - A tween appended to a sequence belongs to it (see Sequence.h).
class Tween {
  public:
    static TweenHandle Move(Transform* transform, const Vec3& end, float duration);
    static TweenHandle LocalMove(Transform* transform, const Vec3& end, float duration);
    // End orientation as Euler angles in degrees.
    static TweenHandle Rotate(Transform* transform, const Vec3& endEuler, float duration,
                              RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform* transform, const Vec3& endEuler, float duration,
                                   RotateMode mode = RotateMode::Fast);
    // Local scale.
    static TweenHandle Scale(Transform* transform, const Vec3& end, float duration);
    static TweenHandle Scale(Transform* transform, float end, float duration);
    // A straight line to end while hopping numJumps times, each hop jumpPower high (a parabola per hop).
    static TweenHandle Jump(Transform* transform, const Vec3& end, float jumpPower, int numJumps,
                            float duration);
    static TweenHandle LocalJump(Transform* transform, const Vec3& end, float jumpPower, int numJumps,
                                 float duration);
    // Swings around the current value by punch, dying out (PunchSettings). Ends exactly where it started.
    static TweenHandle PunchScale(Transform* transform, const Vec3& punch, float duration,
                                  const PunchSettings& settings = {});
    static TweenHandle PunchPosition(Transform* transform, const Vec3& punch, float duration,
                                     const PunchSettings& settings = {});
    // Jitters around the current value within strength per axis (ShakeSettings). Ends exactly where it
    // started. Seeded from qv::Random.
    static TweenHandle ShakeScale(Transform* transform, const Vec3& strength, float duration,
                                  const ShakeSettings& settings = {});
    static TweenHandle ShakePosition(Transform* transform, const Vec3& strength, float duration,
                                     const ShakeSettings& settings = {});
    // A plain value from `from` to `to`; onValue receives the current value on every update
    // (ints rounded to the nearest).
    static TweenHandle To(int from, int to, float duration, InplaceFunction<void(int)> onValue);
    static TweenHandle To(float from, float to, float duration, InplaceFunction<void(float)> onValue);
    // Calls back after delay seconds (of scaled time, or real time with ignoreTimeScale).
    static TweenHandle DelayedCall(float delay, InplaceFunction<void()> callback,
                                   bool ignoreTimeScale = false);
    // An empty sequence, playing; fill it in the same frame.
    static Sequence CreateSequence();

    // Per target (the transform of a transform tween, or what SetTarget gave). Return how many tweens
    // they reached (none for a null target). Safe inside tween callbacks.
    static int CompleteAll(const Object* target, bool withCallbacks = false);
    static int KillAll(const Object* target, bool complete = false);
    static int PauseAll(const Object* target);
    static int PlayAll(const Object* target);

    static void SetDefaultEase(Ease ease, float overshoot = kDefaultEaseParam);
    static Ease DefaultEase();
};

}  // namespace qv
