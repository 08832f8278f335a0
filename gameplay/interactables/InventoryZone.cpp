/*
 * Starts one serving routine at an actor's first contact and stops it at the last, with
 * ZoneVisitors counting the contacts between.
 */
#include "gameplay/interactables/InventoryZone.h"

#include "gameplay/inventory/InventoryManager.h"

namespace qv {

void InventoryZone::OnTriggerEnter(Collider& other) {
    if (!HasBuilding()) return;
    if (InventoryManager* inventory = _routineDictionary.Enter(other))
        _routineDictionary.SetRoutine(inventory,
                                      StartRoutine(VisitRoutine(Ref<InventoryManager>(inventory))));
}

void InventoryZone::OnTriggerExit(Collider& other) {
    RoutineHandle routine;
    if (!_routineDictionary.Leave(other, routine)) return;
    StopRoutine(routine);
    OnLeft();
}

Routine InventoryZone::VisitRoutine(Ref<InventoryManager> inventory) {
    // The reference is read anew each frame, so the visit ends by itself once the inventory is
    // gone.
    while (InventoryManager* inv = inventory.get()) {
        Serve(*inv);
        co_await NextFrame{};
    }
}

}  // namespace qv
