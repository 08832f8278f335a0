/*
 * Turns the emptiness of the visible inventory into an animator bool every frame, but calls the
 * animator only when the answer differs from the last one sent.
 */
#include "gameplay/actors/CarryPose.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "gameplay/inventory/InventoryManager.h"

namespace qv {

void CarryPose::Reflect(TypeBuilder<CarryPose>& b) {
    b.Field("_inventoryManager", &CarryPose::_inventoryManager);
    b.Field("_animator", &CarryPose::_animator);
    b.Field("_parameter", &CarryPose::_parameter);
}

void CarryPose::OnCreate() {
    if (!_inventoryManager) Log::Error("CarryPose has no _inventoryManager.", this);
    if (!_animator) Log::Error("CarryPose has no _animator.", this);
}

void CarryPose::OnUpdate() {
    const InventoryManager* inventory = _inventoryManager.get();
    Animator* animator = _animator.get();
    if (!inventory || !animator) return;
    const int carrying = inventory->Visible().IsEmpty() ? 0 : 1;
    // The initial -1 equals neither 0 nor 1, so the first complete update sends the parameter even
    // with nothing carried.
    if (carrying == _shown) return;
    _shown = carrying;
    animator->SetBool(Animator::StringToHash(_parameter), carrying != 0);
}

}  // namespace qv
