/*
 * Moves products from one building's pile into visiting inventories. OnCreate finds the provider
 * and gives it this zone's transform to pile on; without a provider no visit starts. Serve then
 * runs once a frame for each visitor and checks room, timer and pile in that order, clearing the
 * shared timer only after a hand-over.
 */
#include "gameplay/interactables/InventoryFeedingZone.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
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
    if (!provider) {
        Log::Error((holder ? holder->Name() : std::string("None")) +
                       " doesn't have any ICollectable implementations. PLease attach a component that has "
                       "ICollectable.",
                   this);
        return;
    }
    _pickableProvider.Reset(provider);
    provider->SetStockpilePoint(transform());
    _intervalInSeconds = provider->InventoryFeedingInterval();
}

void InventoryFeedingZone::Serve(InventoryManager& inventory) {
    IPickableProvider* provider = _pickableProvider.get();
    // A moving actor or a full part: the timer waits too.
    if (!provider || !inventory.CanTakePickable(provider->ProductType())) return;
    if (!TimerReached()) return;
    // Asked for last, because GetProduct already removes the item from the pile: with no room or
    // an unfinished interval it would be left with no carrier.
    Pickable* item = provider->GetProduct();
    // An empty pile: the timer stays full and the next frame asks again.
    if (!item || item->gameObject()->DestroyPending()) return;
    // Adding does not check capacity, so the CanTakePickable test above is what keeps the part
    // within its limit.
    inventory.AddPickable(item);
    _timer = 0.f;
}

GameObject* InventoryFeedingZone::ProviderObject() const {
    return _iCollectableContainedObject.get();
}

void InventoryFeedingZone::SetProviderObject(GameObject* object) {
    _iCollectableContainedObject.Reset(object);
}

}  // namespace qv
