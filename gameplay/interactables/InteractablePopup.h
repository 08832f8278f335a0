#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {

class Canvas;
class LookAtConstraint;
template <class T>
class TypeBuilder;

// A sign that pops up while the player stands in its trigger volume: it grows in over 0.5 s turned
// toward the camera, and shrinks away 0.2 s after the player leaves (then its object is inactive).
// Author the sign's object inactive and tiny, so that it first appears by growing.
class InteractablePopup : public Component {
  public:
    const char* TypeName() const override { return "InteractablePopup"; }

    static constexpr float kShowDuration = 0.5f;

    Canvas* GetCanvas() const;
    LookAtConstraint* GetLookAtConstraint() const;
    void Configure(Canvas* canvas, LookAtConstraint* lookAtConstraint);

    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<InteractablePopup>& b);
    void FollowCamera();

    Ref<Canvas> _canvas;
    Ref<LookAtConstraint> _lookAtConstraint;
    bool _followsCamera = false;
};

}  // namespace qv
