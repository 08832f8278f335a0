#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "gameplay/interactables/IPickableProvider.h"
#include "gameplay/processors/IUpgradable.h"

namespace qv {

class SpawnerDefinition;
template <class T>
class TypeBuilder;

// A building that makes one kind of item at a steady rate, without input, and piles the new items on
// its feeding zone until the pile is full. The feeding zone hands them out, newest first. Each upgrade
// shortens the interval to SpawnInterval / (upgrades + 1). Nothing of it is saved.
class PickableSpawner : public Component, public IUpgradable, public IPickableProvider {
  public:
    const char* TypeName() const override { return "PickableSpawner"; }

    SpawnerDefinition* Definition() const { return _definition; }
    // Configuration: before the component is created.
    void SetDefinition(SpawnerDefinition* definition) { _definition = definition; }

    PickableDefinition* ProductType() const override;
    float InventoryFeedingInterval() const override;
    // The pile stands on this transform (the feeding zone's), turned with it but never scaled by it.
    void SetStockpilePoint(Transform* stockpilePoint) override;
    Transform* StackingPoint() const;
    // The newest item of the pile, or null when it is empty. Its jump goes on; the receiver moves it.
    Pickable* GetProduct() override;
    void Upgrade() override {
        if (_workSpeedMultiplier < INT32_MAX) ++_workSpeedMultiplier;
    }

    int32_t WorkSpeedMultiplier() const { return _workSpeedMultiplier; }
    float CurrentTimer() const { return _currentTimer; }
    // Seconds between spawns after the upgrades.
    float EffectiveInterval() const;
    int PileCount() const;
    // The item in the given slot (0: the bottom), or null.
    Pickable* PileAt(int index) const;

    void OnCreate() override;
    void OnUpdate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<PickableSpawner>& b);
    bool ReadyToSpawn();
    void Spawn();
    void ForgetDead();

    SpawnerDefinition* _definition = nullptr;
    Ref<Transform> _stackingPoint;
    std::vector<Ref<Pickable>> _spawnedPickables;
    float _currentTimer = 0.f;
    int32_t _workSpeedMultiplier = 0;
    bool _reportedNoStackingPoint = false;
};

}  // namespace qv
