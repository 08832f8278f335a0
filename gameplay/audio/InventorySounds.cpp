/*
 * Plays one sound when an item enters an actor's inventory and another when one leaves it, both at
 * the actor's position. Enabling subscribes to the visible and the invisible part of the
 * inventory, and disabling takes the same subscriptions off. The inventory subscribed to is kept
 * in _listening, apart from the configured _inventory, so that unsubscribing reaches the right
 * object.
 */
#include "gameplay/audio/InventorySounds.h"

#include "engine/audio/Audio.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "gameplay/inventory/InventoryManager.h"

namespace qv {

void InventorySounds::Reflect(TypeBuilder<InventorySounds>& b) {
    b.Field("_inventory", &InventorySounds::_inventory);
    b.Field("_pickedUp", &InventorySounds::_pickedUp);
    b.Field("_handedOver", &InventorySounds::_handedOver);
}

// Live subscriptions come off the old inventory before the field changes and go onto the new one
// afterwards.
void InventorySounds::SetInventory(InventoryManager* inventory) {
    const bool on = _listening.get() != nullptr;
    if (on) Listen(false);
    _inventory = inventory;
    if (on) Listen(true);
}

void InventorySounds::OnEnable() {
    Listen(true);
}

void InventorySounds::OnDisable() {
    Listen(false);
}

void InventorySounds::Listen(bool on) {
    if (!on) {
        if (InventoryManager* inventory = _listening.get()) {
            // The casts give both parts one pointer type; without them the element type of the
            // braced list could not be deduced.
            for (InventoryBase* part : {static_cast<InventoryBase*>(&inventory->Visible()),
                                        static_cast<InventoryBase*>(&inventory->Invisible())}) {
                part->PickableAdded.Unsubscribe<&InventorySounds::OnAdded>(this);
                part->PickableRemoved.Unsubscribe<&InventorySounds::OnRemoved>(this);
            }
        }
        _listening.Reset(nullptr);
        return;
    }
    InventoryManager* inventory = _inventory ? _inventory : gameObject()->GetComponent<InventoryManager>();
    if (!inventory) {
        Log::Error("InventorySounds has no inventory to listen to.", this);
        return;
    }
    for (InventoryBase* part : {static_cast<InventoryBase*>(&inventory->Visible()),
                                static_cast<InventoryBase*>(&inventory->Invisible())}) {
        part->PickableAdded.Subscribe<&InventorySounds::OnAdded>(this);
        part->PickableRemoved.Subscribe<&InventorySounds::OnRemoved>(this);
    }
    _listening.Reset(inventory);
}

void InventorySounds::OnAdded(PickableDefinition*) {
    Audio::PlayEffectAt(_pickedUp, transform()->Position());
}

void InventorySounds::OnRemoved(PickableDefinition*) {
    Audio::PlayEffectAt(_handedOver, transform()->Position());
}

}  // namespace qv
