/*
 * Passes products from a building's provider to the inventories of visiting actors. Creation finds
 * the provider, gives it this zone's transform as the stockpile point and reads the interval. Each
 * actor's first contact starts a routine that calls Feed every frame until its last contact ends
 * or its inventory is gone. The routines share one timer, so the actor whose turn finds it full
 * gets the next product.
 */
#include "gameplay/interactables/InventoryFeedingZone.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "gameplay/interactables/IPickableProvider.h"
#include "gameplay/inventory/InventoryManager.h"
#include "gameplay/pickables/Pickable.h"

namespace qv {

void InventoryFeedingZone::Reflect(TypeBuilder<InventoryFeedingZone>& b) {
    b.Field("_iCollectableContainedObject", &InventoryFeedingZone::_iCollectableContainedObject);
}

void InventoryFeedingZone::OnCreate() {
    GameObject* holder = _iCollectableContainedObject.get();
    IPickableProvider* provider = holder ? holder->GetComponent<IPickableProvider>() : nullptr;
    // On failure _pickableProvider stays null, which makes OnTriggerEnter turn everyone away.
    if (!provider) {
        Log::Error((holder ? holder->Name() : std::string("None")) +
                       " doesn't have any ICollectable implementations. PLease attach a component that has "
                       "ICollectable.",
                   this);
        return;
    }
    _pickableProvider.Reset(provider);
    provider->SetStockpilePoint(transform());
    _feedingIntervalInSeconds = provider->InventoryFeedingInterval();
}

void InventoryFeedingZone::OnTriggerEnter(Collider& other) {
    // Without a provider there is nothing to hand over, so nobody is served.
    if (!_pickableProvider) return;
    if (InventoryManager* inventory = _routineDictionary.Enter(other))
        _routineDictionary.SetRoutine(inventory,
                                      StartRoutine(FeedingRoutine(Ref<InventoryManager>(inventory))));
}

void InventoryFeedingZone::OnTriggerExit(Collider& other) {
    RoutineHandle routine;
    // Unlike the collecting zone, the timer is left alone, so time already gathered counts for the
    // next actor.
    if (_routineDictionary.Leave(other, routine)) StopRoutine(routine);
}

Routine InventoryFeedingZone::FeedingRoutine(Ref<InventoryManager> inventory) {
    while (InventoryManager* inv = inventory.get()) {
        Feed(*inv);
        co_await NextFrame{};
    }
}

void InventoryFeedingZone::Feed(InventoryManager& inventory) {
    IPickableProvider* provider = _pickableProvider.get();
    // A moving actor or a full part: the timer waits too.
    if (!provider || !inventory.CanTakePickable(provider->ProductType())) return;
    // Two actors who can both take the product fill a 1 s interval in about 0.5 s, as each adds
    // the frame time.
    if (_feedingTimer < _feedingIntervalInSeconds) {
        _feedingTimer += Time::DeltaTime();
        return;
    }
    // This removes the item from the pile, so it must come after the CanTakePickable check and the
    // timer; otherwise a product would leave the pile with no one to receive it.
    Pickable* item = provider->GetProduct();
    // An empty pile: the timer stays full and the next frame asks again.
    if (!item || item->gameObject()->DestroyPending()) return;
    inventory.AddPickable(item);
    // Reset only after a real hand-over, so a failed try costs no new wait.
    _feedingTimer = 0.f;
}

GameObject* InventoryFeedingZone::ProviderObject() const {
    return _iCollectableContainedObject.get();
}

void InventoryFeedingZone::SetProviderObject(GameObject* object) {
    _iCollectableContainedObject.Reset(object);
}

}  // namespace qv
