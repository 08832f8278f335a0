#pragma once
#include <array>

#include "engine/core/Ref.h"
#include "gameplay/interactables/IInventoryCollector.h"
#include "gameplay/interactables/InventoryZone.h"

namespace qv {

class GameObject;
class InventoryManager;
template <class T>
class TypeBuilder;

// Takes the items that a building wants, one at a time, out of the inventory of every actor in its
// trigger volume. Taking is not gated: items leave an actor that walks through. One timer serves the
// whole zone and is cleared whenever an actor leaves, so a returning actor waits a full interval.
class InventoryCollectingZone final : public InventoryZone {
  public:
    const char* TypeName() const override { return "InventoryCollectingZone"; }

    // The object that carries the building's IInventoryCollector; set before the zone is created.
    GameObject* CollectorObject() const;
    void SetCollectorObject(GameObject* object);
    IInventoryCollector* Collector() const { return _inventoryCollector.get(); }

    float CollectingTimer() const { return _timer; }
    float CollectingInterval() const { return _intervalInSeconds; }

    void OnCreate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<InventoryCollectingZone>& b);

    bool HasBuilding() const override { return static_cast<bool>(_inventoryCollector); }
    void Serve(InventoryManager& inventory) override;
    // A returning actor waits a full interval.
    void OnLeft() override { _timer = 0.f; }

    Ref<GameObject> _iCollectableByInventory;
    Ref<IInventoryCollector> _inventoryCollector;
    std::array<PickableDefinition*, IInventoryCollector::kMaxRequiredKinds> _results{};
};

}  // namespace qv
