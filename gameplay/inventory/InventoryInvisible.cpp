/*
 * Sends each picked-up item to the stacking point and switches it off on arrival, while the base
 * class keeps it listed.
 */
#include "gameplay/inventory/InventoryInvisible.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"
#include "gameplay/pickables/Pickable.h"

namespace qv {

void InventoryInvisible::Reflect(TypeBuilder<InventoryInvisible>& b) {
    b.Base<InventoryBase>();
    b.Field("_capacity", &InventoryInvisible::_capacity);
}

void InventoryInvisible::MovePickable(Pickable* pickable) {
    Transform* t = pickable->transform();
    // An older tween would pull against the new move.
    Tween::KillAll(t);
    t->SetParent(StackingPoint(), true);
    Tween::LocalRotate(t, Vec3(0.f), PickUpDuration()).SetRecyclable(true);
    Tween::LocalMove(t, Vec3(0.f), PickUpDuration())
        .SetEase(PickUpEase())
        .SetRecyclable(true)
        .OnComplete([object = Ref<GameObject>(pickable->gameObject())] {
            // The item may be destroyed before the move ends, so the callback holds a Ref and
            // checks it.
            if (GameObject* go = object.get()) go->SetActive(false);
        });
}

}  // namespace qv
