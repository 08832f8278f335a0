/*
 * Shows a sign while the player touches the trigger and shrinks it away afterwards. Setup checks
 * both references and tries to hook the constraint up to the main camera; enter and exit contacts
 * then switch the constraint and replace whichever canvas tween is running. A missing canvas or
 * constraint is logged at creation and skipped later, so the other one keeps working.
 */
#include "gameplay/interactables/InteractablePopup.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LookAtConstraint.h"
#include "gameplay/helpers/TweenHelper.h"
#include "gameplay/interactables/PlayerContact.h"

namespace qv {

void InteractablePopup::Reflect(TypeBuilder<InteractablePopup>& b) {
    b.Field("_canvas", &InteractablePopup::_canvas);
    b.Field("_lookAtConstraint", &InteractablePopup::_lookAtConstraint);
}

Canvas* InteractablePopup::GetCanvas() const {
    return _canvas.get();
}

LookAtConstraint* InteractablePopup::GetLookAtConstraint() const {
    return _lookAtConstraint.get();
}

// Call this before OnCreate, which reports missing references. A constraint set once
// _followsCamera is true gets no camera source.
void InteractablePopup::Configure(Canvas* canvas, LookAtConstraint* lookAtConstraint) {
    _canvas.Reset(canvas);
    _lookAtConstraint.Reset(lookAtConstraint);
}

void InteractablePopup::OnCreate() {
    if (!_canvas) Log::Error("InteractablePopup has no _canvas.", this);
    if (!_lookAtConstraint) Log::Error("InteractablePopup has no _lookAtConstraint.", this);
    FollowCamera();
}

// The camera may wake after the sign in the same scene load: then it is added at the first contact.
void InteractablePopup::FollowCamera() {
    LookAtConstraint* constraint = _lookAtConstraint.get();
    const Camera* camera = Camera::Main();
    // The flag keeps later contacts from adding the camera a second time. It stays false while the
    // camera or constraint is missing, so the next contact tries again.
    if (_followsCamera || !constraint || !camera) return;
    constraint->AddSource({Ref<Transform>(camera->transform()), 1.f});
    _followsCamera = true;
}

void InteractablePopup::OnTriggerEnter(Collider& other) {
    if (!IsPlayerContact(other)) return;
    FollowCamera();
    if (LookAtConstraint* constraint = _lookAtConstraint.get()) constraint->SetEnabled(true);
    Canvas* canvas = _canvas.get();
    if (!canvas) return;
    // A shrink still running from a quick exit would hide the sign under the player's feet.
    TweenHelper::KillAllTweens(canvas->transform());
    TweenHelper::ShowSlowly(canvas->transform(), Vec3(1.f), kShowDuration, {});
}

void InteractablePopup::OnTriggerExit(Collider& other) {
    if (!IsPlayerContact(other)) return;
    if (LookAtConstraint* constraint = _lookAtConstraint.get()) constraint->SetEnabled(false);
    Canvas* canvas = _canvas.get();
    if (!canvas) return;
    // Stops a grow still in progress, which would work against the shrink.
    TweenHelper::KillAllTweens(canvas->transform());
    TweenHelper::DisappearSlowly(canvas->transform());
}

}  // namespace qv
