#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace qv {

template <class T>
class TypeBuilder;

// Makes a prop draw the eye: it turns about its vertical axis once every 2 s and bobs 1 unit up and back
// down every 2 s, endlessly. Disabled, it holds still; enabled again, it goes on where it stopped.
class InteractableTweener : public Component {
  public:
    const char* TypeName() const override { return "InteractableTweener"; }

    static constexpr float kTurnDuration = 2.f;
    static constexpr float kBobDuration = 1.f;

    TweenHandle RotateTween() const { return _rotateTween; }
    TweenHandle MoveTween() const { return _moveTween; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<InteractableTweener>& b);

    Ease _tweenRotateEase = Ease::Linear;
    Ease _tweenMoveEase = Ease::InOutSine;
    TweenHandle _rotateTween;
    TweenHandle _moveTween;
};

}  // namespace qv
