#pragma once
#include "engine/core/Ref.h"
#include "gameplay/interactables/InventoryZone.h"

namespace qv {

class GameObject;
class IPickableProvider;
class InventoryManager;
template <class T>
class TypeBuilder;

// Hands a building's products, one at a time, to every actor standing in its trigger volume. One timer
// serves the whole zone: every actor's routine adds its frame time to it and the first one that finds
// it full takes the next product. Feeding is gated: an actor gets products only while it may interact
// and has room for the kind. The timer is kept when actors leave.
class InventoryFeedingZone final : public InventoryZone {
  public:
    const char* TypeName() const override { return "InventoryFeedingZone"; }

    // The object that carries the building's IPickableProvider; set before the zone is created.
    GameObject* ProviderObject() const;
    void SetProviderObject(GameObject* object);
    // Null when the provider was missing when the zone was created (or has gone since).
    IPickableProvider* Provider() const { return _pickableProvider.get(); }

    float FeedingTimer() const { return _timer; }
    float FeedingInterval() const { return _intervalInSeconds; }

    void OnCreate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<InventoryFeedingZone>& b);

    bool HasBuilding() const override { return static_cast<bool>(_pickableProvider); }
    void Serve(InventoryManager& inventory) override;

    Ref<GameObject> _iCollectableContainedObject;
    Ref<IPickableProvider> _pickableProvider;
};

}  // namespace qv
