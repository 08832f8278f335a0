/*
 * Swings a lid open on the player's enter contact and shut on the exit, both through SwingTo;
 * without a lid it logs an error at creation and does nothing more.
 */
#include "gameplay/interactables/LidOpener.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "gameplay/interactables/PlayerContact.h"

namespace qv {

void LidOpener::Reflect(TypeBuilder<LidOpener>& b) {
    b.Field("_lidTransform", &LidOpener::_lidTransform);
}

void LidOpener::OnCreate() {
    if (!_lidTransform) Log::Error("LidOpener has no _lidTransform.", this);
}

void LidOpener::OnTriggerEnter(Collider& other) {
    if (IsPlayerContact(other)) SwingTo(Vec3(90.f, 0.f, 0.f));
}

void LidOpener::OnTriggerExit(Collider& other) {
    if (IsPlayerContact(other)) SwingTo(Vec3(0.f));
}

void LidOpener::SwingTo(const Vec3& euler) {
    Transform* lid = _lidTransform.get();
    if (!lid) return;
    // The other way's swing stops where it is and turns back from there.
    Tween::KillAll(lid);
    // The swing takes the full time from any angle: a lid caught at 45 degrees still needs 0.5 s
    // to close.
    Tween::LocalRotate(lid, euler, kSwingDuration, RotateMode::Fast).SetRecyclable(true);
}

}  // namespace qv
