/*
 * Holds a spawner's settings and keeps the interval and layout usable. The two setters that can
 * bring in bad values, and OnEnable, all end in Validate.
 */
#include "gameplay/processors/spawners/SpawnerDefinition.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "gameplay/pickables/PickableDefinition.h"

namespace qv {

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
    // The negated comparison also catches NaN, which a plain less-than test would let through. A
    // value of 0.01 is logged and becomes 0.02, so the spawner never divides a zero or negative
    // interval.
    if (!(_spawnInterval >= kMinSpawnInterval)) {
        Log::Error(
            "Spawn interval must be at least 0.02 s, got " + std::to_string(_spawnInterval) + "; using 0.02.",
            this);
        _spawnInterval = kMinSpawnInterval;
    }
    _spawningLayout.RepairCounts("Spawning layout", this);
}

}  // namespace qv
