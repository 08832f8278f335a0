#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "gameplay/interactables/IInventoryCollector.h"
#include "gameplay/interactables/ZoneVisitors.h"

namespace qv {

class GameObject;
class InventoryManager;
template <class T>
class TypeBuilder;

// Takes the items that a building wants, one at a time, out of the inventory of every actor in its
// trigger volume. Taking is not gated: items leave an actor that walks through. One timer serves the
// whole zone and is cleared whenever an actor leaves, so a returning actor waits a full interval.
class InventoryCollectingZone : public Component {
  public:
    const char* TypeName() const override { return "InventoryCollectingZone"; }

    // The object that carries the building's IInventoryCollector; set before the zone is created.
    GameObject* CollectorObject() const;
    void SetCollectorObject(GameObject* object);
    IInventoryCollector* Collector() const { return _inventoryCollector.get(); }

    float CollectingTimer() const { return _collectingTimer; }
    float CollectingInterval() const { return _collectingIntervalInSeconds; }
    int InsideCount() const { return _routineDictionary.Count(); }
    bool IsInside(const InventoryManager* inventory) const { return _routineDictionary.Contains(inventory); }

    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<InventoryCollectingZone>& b);

    Routine CollectingRoutine(Ref<InventoryManager> inventory);
    void Collect(InventoryManager& inventory);

    Ref<GameObject> _iCollectableByInventory;
    Ref<IInventoryCollector> _inventoryCollector;
    ZoneVisitors _routineDictionary;
    std::array<PickableDefinition*, IInventoryCollector::kMaxRequiredKinds> _results{};
    float _collectingTimer = 0.f;
    float _collectingIntervalInSeconds = 0.f;
};

}  // namespace qv
