/*
 * Keeps a prop turning and bobbing with two endless tweens on its own transform, built on the
 * first enable, paused on disable and resumed on the next enable.
 */
#include "gameplay/interactables/InteractableTweener.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace qv {

void InteractableTweener::Reflect(TypeBuilder<InteractableTweener>& b) {
    b.Field("_tweenRotateEase", &InteractableTweener::_tweenRotateEase);
    b.Field("_tweenMoveEase", &InteractableTweener::_tweenMoveEase);
}

void InteractableTweener::OnEnable() {
    // Both tweens are created together, so the move tween answers for the pair. Building them
    // again on each enable would stack a second turn and bob on the paused ones.
    if (_moveTween.IsActive()) {
        _rotateTween.Play();
        _moveTween.Play();
        return;
    }
    // A relative turn adds its angles, so (0, 360, 0) is one whole turn per loop, not the no-motion
    // shortest path to where it started.
    _rotateTween = Tween::Rotate(transform(), Vec3(0.f, 360.f, 0.f), kTurnDuration, RotateMode::Fast)
                       .SetRelative()
                       .SetLoops(kInfiniteLoops, LoopType::Restart)
                       .SetAutoKill(false)
                       .SetEase(_tweenRotateEase);
    // Relative to the start height: from y = 2 it rises to 3, and Yoyo plays the next loop
    // backwards to 2, where Restart would jump down.
    _moveTween = Tween::Move(transform(), Vec3(0.f, 1.f, 0.f), kBobDuration)
                     .SetRelative()
                     .SetSnapping(false)
                     .SetLoops(kInfiniteLoops, LoopType::Yoyo)
                     .SetAutoKill(false)
                     .SetEase(_tweenMoveEase);
}

void InteractableTweener::OnDisable() {
    Tween::PauseAll(transform());
}

}  // namespace qv
