#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "gameplay/interactables/ZoneVisitors.h"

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
class InventoryFeedingZone : public Component {
  public:
    const char* TypeName() const override { return "InventoryFeedingZone"; }

    // The object that carries the building's IPickableProvider; set before the zone is created.
    GameObject* ProviderObject() const;
    void SetProviderObject(GameObject* object);
    // Null when the provider was missing when the zone was created (or has gone since).
    IPickableProvider* Provider() const { return _pickableProvider.get(); }

    float FeedingTimer() const { return _feedingTimer; }
    float FeedingInterval() const { return _feedingIntervalInSeconds; }
    int InsideCount() const { return _routineDictionary.Count(); }
    bool IsInside(const InventoryManager* inventory) const { return _routineDictionary.Contains(inventory); }

    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<InventoryFeedingZone>& b);

    Routine FeedingRoutine(Ref<InventoryManager> inventory);
    void Feed(InventoryManager& inventory);

    Ref<GameObject> _iCollectableContainedObject;
    Ref<IPickableProvider> _pickableProvider;
    ZoneVisitors _routineDictionary;
    float _feedingTimer = 0.f;
    float _feedingIntervalInSeconds = 0.f;
};

}  // namespace qv
