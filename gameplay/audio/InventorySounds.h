#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {

class InventoryManager;
class PickableDefinition;
class SoundEffect;
template <class T>
class TypeBuilder;

// An actor's inventory heard: a sound when an item comes into it (picked up at a field, gathered) and
// one when it hands an item over (into a building, to a zone).
class InventorySounds : public Component {
  public:
    const char* TypeName() const override { return "InventorySounds"; }
    void SetInventory(InventoryManager* inventory);
    void SetPickedUp(SoundEffect* effect) { _pickedUp = effect; }
    void SetHandedOver(SoundEffect* effect) { _handedOver = effect; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<InventorySounds>& b);
    void OnAdded(PickableDefinition* kind);
    void OnRemoved(PickableDefinition* kind);
    void Listen(bool on);

    // Left out: the inventory on this object.
    InventoryManager* _inventory = nullptr;
    SoundEffect* _pickedUp = nullptr;
    SoundEffect* _handedOver = nullptr;
    Ref<InventoryManager> _listening;
};

}  // namespace qv
