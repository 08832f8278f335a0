/*
 * Moves wanted items from visiting inventories to one building. The base class calls Serve once a
 * frame for each visitor, and Serve hands over at most one item per filled timer. The collector is
 * looked up once in OnCreate; if that fails, HasBuilding stays false and no visit starts.
 */
#include "gameplay/interactables/InventoryCollectingZone.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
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
    _intervalInSeconds = collector->CollectingFromInventoryInterval();
}

void InventoryCollectingZone::Serve(InventoryManager& inventory) {
    IInventoryCollector* collector = _inventoryCollector.get();
    // Each visitor's call adds the frame time, so two visitors fill the shared timer in about half
    // the interval.
    if (!collector || !TimerReached()) return;
    // A collector cannot ask for more kinds than the buffer holds.
    const int wanted =
        std::clamp(collector->GetRequiredPickableDefinition(_results), 0, static_cast<int>(_results.size()));
    for (int i = 0; i < wanted; ++i) {
        Pickable* item = nullptr;
        // A kind this visitor lacks is passed over for the next in priority. If none is found, the
        // timer stays full and the next call asks again.
        if (!inventory.ContainsPickable(_results[i]) || !inventory.TakePickable(_results[i], item)) continue;
        collector->CollectFromInventory(item);
        _timer = 0.f;
        return;
    }
}

GameObject* InventoryCollectingZone::CollectorObject() const {
    return _iCollectableByInventory.get();
}

void InventoryCollectingZone::SetCollectorObject(GameObject* object) {
    _iCollectableByInventory.Reset(object);
}

}  // namespace qv
