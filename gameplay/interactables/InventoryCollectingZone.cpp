/*
 * Moves wanted items from visiting inventories to a building's collector. Creation looks up the
 * collector and its interval; the first contact of an actor starts a routine that calls Collect
 * every frame, and its last exit stops it. All routines share one timer and one results buffer, so
 * two actors inside fill the timer twice as fast as one.
 */
#include "gameplay/interactables/InventoryCollectingZone.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "gameplay/inventory/InventoryManager.h"
#include "gameplay/pickables/Pickable.h"

namespace qv {

void InventoryCollectingZone::Reflect(TypeBuilder<InventoryCollectingZone>& b) {
    b.Field("_iCollectableByInventory", &InventoryCollectingZone::_iCollectableByInventory);
}

void InventoryCollectingZone::OnCreate() {
    GameObject* holder = _iCollectableByInventory.get();
    IInventoryCollector* collector = holder ? holder->GetComponent<IInventoryCollector>() : nullptr;
    if (!collector) {
        Log::Error("Inventory Collector not found.", this);
        return;
    }
    _inventoryCollector.Reset(collector);
    _collectingIntervalInSeconds = collector->CollectingFromInventoryInterval();
}

void InventoryCollectingZone::OnTriggerEnter(Collider& other) {
    // Without a collector there is nobody to hand items to, so nobody is served.
    if (!_inventoryCollector) return;
    if (InventoryManager* inventory = _routineDictionary.Enter(other))
        _routineDictionary.SetRoutine(inventory,
                                      StartRoutine(CollectingRoutine(Ref<InventoryManager>(inventory))));
}

void InventoryCollectingZone::OnTriggerExit(Collider& other) {
    RoutineHandle routine;
    // False for an unmatched exit or while other contacts remain; the routine and the timer then
    // go on untouched.
    if (!_routineDictionary.Leave(other, routine)) return;
    StopRoutine(routine);
    _collectingTimer = 0.f;
}

Routine InventoryCollectingZone::CollectingRoutine(Ref<InventoryManager> inventory) {
    // The reference is read again each frame, so the routine ends by itself once the inventory is
    // destroyed.
    while (InventoryManager* inv = inventory.get()) {
        Collect(*inv);
        co_await NextFrame{};
    }
}

void InventoryCollectingZone::Collect(InventoryManager& inventory) {
    IInventoryCollector* collector = _inventoryCollector.get();
    if (!collector) return;
    // The frame that fills the timer does not take yet. With an interval of 0.5 and steps of 0.2
    // the timer goes 0.2, 0.4, 0.6, and the fourth call takes.
    if (_collectingTimer < _collectingIntervalInSeconds) {
        _collectingTimer += Time::DeltaTime();
        return;
    }
    // A collector cannot ask for more kinds than the buffer holds.
    const int wanted =
        std::clamp(collector->GetRequiredPickableDefinition(_results), 0, static_cast<int>(_results.size()));
    // The first kind that can be taken wins: if A and B are wanted and only B is carried, A is
    // skipped and B goes. When nothing matches, the timer stays full and the next frame looks
    // again.
    for (int i = 0; i < wanted; ++i) {
        Pickable* item = nullptr;
        if (!inventory.ContainsPickable(_results[i]) || !inventory.TakePickable(_results[i], item)) continue;
        collector->CollectFromInventory(item);
        _collectingTimer = 0.f;
        return;
    }
}

GameObject* InventoryCollectingZone::CollectorObject() const {
    return _iCollectableByInventory.get();
}

// The collector is looked up only in OnCreate, so a later change here does not redirect the zone.
void InventoryCollectingZone::SetCollectorObject(GameObject* object) {
    _iCollectableByInventory.Reset(object);
}

}  // namespace qv
