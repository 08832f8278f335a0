#pragma once
#include "engine/core/DefinitionAsset.h"
#include "gameplay/helpers/RowColumnHeight.h"

namespace qv {

class PickableDefinition;
template <class T>
class TypeBuilder;

// What a pickable spawner makes, how fast, and how it piles it.
// Asset menu: "QuorviaEngine/Processors/Spawners/SpawnerDefinition".
class SpawnerDefinition : public DefinitionAsset {
  public:
    // The shortest spawn interval the editor allows.
    static constexpr float kMinSpawnInterval = 0.02f;

    // The kind produced; new items come from its pool.
    PickableDefinition* SpawningPickable() const { return _spawningPickable; }
    // Seconds between two spawns before upgrades; at least kMinSpawnInterval.
    float SpawnInterval() const { return _spawnInterval; }
    // Seconds the feeding zone waits between two hand-overs from this spawner.
    float InventoryFeedingInterval() const { return _inventoryFeedingInterval; }
    // The pile's slots; its capacity is the most the spawner piles up.
    const RowColumnHeight& SpawningLayout() const { return _spawningLayout; }
    // Seconds of a new item's jump into its slot.
    float JumpDuration() const { return _jumpDuration; }

    // Configuration: set by the content loader and by tests, never during play. Values the editor would
    // refuse are repaired and logged.
    void SetSpawningPickable(PickableDefinition* kind) { _spawningPickable = kind; }
    void SetSpawnInterval(float seconds);
    void SetInventoryFeedingInterval(float seconds) { _inventoryFeedingInterval = seconds; }
    void SetSpawningLayout(const RowColumnHeight& layout);
    void SetJumpDuration(float seconds) { _jumpDuration = seconds; }

    void OnEnable() override { Validate(); }

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<SpawnerDefinition>& b);
    void Validate();

    PickableDefinition* _spawningPickable = nullptr;
    float _spawnInterval = 1.f;
    float _inventoryFeedingInterval = 0.2f;
    RowColumnHeight _spawningLayout;
    float _jumpDuration = 0.5f;
};

}  // namespace qv
