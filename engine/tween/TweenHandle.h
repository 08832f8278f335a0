#pragma once
#include <cstdint>

#include "engine/core/InplaceFunction.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace qv {

// A small by-value reference to a running tween: slot index plus generation. Once the tween is killed
// (or auto-killed at its end) the handle is stale: every call on it does nothing and IsActive() is false,
// even after the slot has been reused by another tween. A default handle is null.
//
// Setters return the handle so that they chain; set them right after creating the tween (a tween reads
// its settings when it starts, in the next tweens phase). Controls on a tween nested in a sequence do
// nothing (it follows its sequence), except Kill, which silences it for the rest of the sequence.
class TweenHandle {
  public:
    TweenHandle() = default;

    // Easing of the tween's progress; for a sequence, of its whole timeline. overshoot is Back's
    // overshoot or Elastic's amplitude, period is Elastic's period.
    TweenHandle& SetEase(Ease ease, float overshoot = kDefaultEaseParam, float period = 0.f);
    // Seconds to wait before the first cycle (once, not per loop).
    TweenHandle& SetDelay(float seconds);
    // Number of cycles (kInfiniteLoops: forever; 0 counts as 1) and how each next cycle begins.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // End value taken as an offset from the value at the tween's start (rotations: Euler angles added).
    TweenHandle& SetRelative(bool relative = true);
    // Advance by unscaled time (ignoring the time scale) instead of scaled game time.
    TweenHandle& SetUpdate(bool unscaled);
    // Kill the tween when it completes (default on). Off: it stays, complete, until Restart or Kill.
    TweenHandle& SetAutoKill(bool autoKill);
    // A hint that nobody keeps the handle after the end. Storage is always reused safely (handles carry
    // a generation), so this changes nothing but Recyclable().
    TweenHandle& SetRecyclable(bool recyclable);
    // Rounds vector and float values to whole numbers.
    TweenHandle& SetSnapping(bool snapping);
    // The object that per-target operations (Tween::CompleteAll, KillAll, ...) match; transform tweens
    // start with their transform. When the target is destroyed the tween dies without callbacks.
    TweenHandle& SetTarget(const Object* target);
    TweenHandle& SetTargetId(ObjectId target);
    // Runs after every update of the value (and once at Complete with callbacks).
    TweenHandle& OnUpdate(InplaceFunction<void()> action);
    // Runs when the last cycle ends (not when killed; not for Complete(false)).
    TweenHandle& OnComplete(InplaceFunction<void()> action);

    TweenHandle& Play();
    TweenHandle& Pause();
    // Back to the start values and playing again; includeDelay waits out the delay once more.
    TweenHandle& Restart(bool includeDelay = true);
    // Jumps to the end of the last cycle, runs OnUpdate and OnComplete if withCallbacks, and is
    // auto-killed. A tween with infinite loops has no end: Complete does nothing to it (Kill it instead).
    void Complete(bool withCallbacks = true);
    // Ends the tween at once; with complete, it first jumps to its end and runs its callbacks.
    void Kill(bool complete = false);

    bool IsActive() const;    // alive (not killed)
    bool IsPlaying() const;   // alive, not paused, not complete
    bool IsComplete() const;  // reached its end and was kept (auto-kill off)
    bool Recyclable() const;
    // Seconds played in the current timeline, delay included.
    float Elapsed() const;
    // One cycle, without delay; for a sequence, its laid-out timeline (0 until it starts).
    float Duration() const;

    uint32_t Index() const { return _index; }
    uint32_t Generation() const { return _generation; }
    bool IsNull() const { return _generation == 0; }
    friend bool operator==(TweenHandle, TweenHandle) = default;

  protected:
    friend class TweenManager;
    TweenHandle(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}

    uint32_t _index = 0;
    uint32_t _generation = 0;
};

}  // namespace qv
