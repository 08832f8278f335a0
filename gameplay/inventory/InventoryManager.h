#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "gameplay/actors/AlwaysEnableInteraction.h"
#include "gameplay/inventory/InventoryInvisible.h"
#include "gameplay/inventory/InventoryVisible.h"

namespace qv {

class IInteractor;
class Pickable;
class PickableDefinition;

// The one front of an actor's inventory that zones, the gatherer and the unlocker talk to. Every
// request goes to the visible pile when the kind is Visible, else to the invisible store. New items are
// refused while the actor may not interact; taking is never gated. While enabled, each kind's
// persistent counter follows the items of that kind gained and lost.
class InventoryManager : public Component {
  public:
    const char* TypeName() const override { return "InventoryManager"; }

    InventoryVisible& Visible() { return _inventoryVisible; }
    const InventoryVisible& Visible() const { return _inventoryVisible; }
    InventoryInvisible& Invisible() { return _inventoryInvisible; }
    const InventoryInvisible& Invisible() const { return _inventoryInvisible; }

    bool IsInteractable() const;
    // No capacity or interactability check: ask CanTakePickable first. Throws std::invalid_argument for
    // no item or an item without a kind.
    void AddPickable(Pickable* pickable);
    // False while the actor may not interact or when the kind's part is full (or there is no kind).
    bool CanTakePickable(const PickableDefinition* definition) const;
    // The newest carried item of the kind.
    bool TakePickable(const PickableDefinition* definition, Pickable*& pickable);
    bool ContainsPickable(const PickableDefinition* definition) const;
    // A random sellable item from either part (one draw, so it may answer false).
    bool TakeRandomPickable(Pickable*& pickable);
    bool TakeRandomVisiblePickable(Pickable*& pickable);
    bool TakeRandomInvisiblePickable(Pickable*& pickable);

    // A carrying upgrade: the pile on the back grows by this many layers (bound to a price tag).
    void RaisePile(int32_t layers);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<InventoryManager>& b);

    InventoryBase& PartFor(const PickableDefinition& definition);
    const InventoryBase& PartFor(const PickableDefinition& definition) const;
    void OnPickableAdded(PickableDefinition* definition);
    void OnPickableRemoved(PickableDefinition* definition);

    InventoryInvisible _inventoryInvisible;
    InventoryVisible _inventoryVisible;
    Ref<IInteractor> _interactor;
    AlwaysEnableInteraction _alwaysInteractable;
};

}  // namespace qv
