#include "gameplay/processors/spawners/SpawnerDefinition.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "gameplay/pickables/PickableDefinition.h"

namespace qv {
namespace {

void RepairCount(int32_t& count, const char* name, const Object* owner) {
    if (count >= 1 && count <= 30) return;
    const int32_t repaired = std::clamp(count, 1, 30);
    Log::Error(std::string("Spawning layout ") + name + " must lie in 1..30, got " + std::to_string(count) +
                   "; using " + std::to_string(repaired) + ".",
               owner);
    count = repaired;
}

}  // namespace

QV_REGISTER_ASSET(SpawnerDefinition)

void SpawnerDefinition::Reflect(TypeBuilder<SpawnerDefinition>& b) {
    b.Field("_spawningPickable", &SpawnerDefinition::_spawningPickable);
    b.Field("_spawnInterval", &SpawnerDefinition::_spawnInterval);
    b.Field("_inventoryFeedingInterval", &SpawnerDefinition::_inventoryFeedingInterval);
    b.Field("_spawningLayout", &SpawnerDefinition::_spawningLayout);
    b.Field("_jumpDuration", &SpawnerDefinition::_jumpDuration);
}

void SpawnerDefinition::SetSpawnInterval(float seconds) {
    _spawnInterval = seconds;
    Validate();
}

void SpawnerDefinition::SetSpawningLayout(const RowColumnHeight& layout) {
    _spawningLayout = layout;
    Validate();
}

void SpawnerDefinition::Validate() {
    if (!(_spawnInterval >= kMinSpawnInterval)) {
        Log::Error(
            "Spawn interval must be at least 0.02 s, got " + std::to_string(_spawnInterval) + "; using 0.02.",
            this);
        _spawnInterval = kMinSpawnInterval;
    }
    RepairCount(_spawningLayout.RowCount, "RowCount", this);
    RepairCount(_spawningLayout.ColumnCount, "ColumnCount", this);
    RepairCount(_spawningLayout.HeightCount, "HeightCount", this);
}

}  // namespace qv
