/*
 * Starts a generated level when an object carrying a QuorviaMover enters the trigger volume.
 * OnTriggerEnter filters the collider and SpawnLevel hands the configured values to the generator,
 * which does the building. SpawnLevel is also registered as a reflected method, so it can run
 * without a collision.
 */
#include "gameplay/level_generation/LevelGenerationTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "gameplay/actors/QuorviaMover.h"
#include "gameplay/level_generation/LevelGenerator.h"

namespace qv {

void LevelGenerationTrigger::Reflect(TypeBuilder<LevelGenerationTrigger>& b) {
    b.Field("_levelGenerator", &LevelGenerationTrigger::_levelGenerator);
    b.Field("_levelStartingPoint", &LevelGenerationTrigger::_levelStartingPoint);
    b.Field("_backPortalSpawnPoint", &LevelGenerationTrigger::_backPortalSpawnPoint);
    b.Field("_level", &LevelGenerationTrigger::_level);
    b.Field("_difficulty", &LevelGenerationTrigger::_difficulty);
    b.Field("_tileLength", &LevelGenerationTrigger::_tileLength);
    b.Method<&LevelGenerationTrigger::SpawnLevel>("SpawnLevel");
}

void LevelGenerationTrigger::OnCreate() {
    // Only reports the gap early; SpawnLevel tests both references again, as setters can change
    // them after creation.
    if (!_levelGenerator) Log::Error("LevelGenerationTrigger has no _levelGenerator to build with", this);
    if (!_levelStartingPoint)
        Log::Error("LevelGenerationTrigger has no _levelStartingPoint for the first tile", this);
}

bool LevelGenerationTrigger::SpawnLevel() {
    if (!_levelGenerator || !_levelStartingPoint) {
        Log::Error("LevelGenerationTrigger builds no level without _levelGenerator and _levelStartingPoint",
                   this);
        return false;
    }
    // The start position is read at call time, and the portal point is an offset from it: a start
    // of (10, 0, 0) with (0, 0, 2) puts the back portal at (10, 0, 2). Passing gameObject() lets
    // the generator deactivate this entrance and reactivate it when the level is removed.
    return _levelGenerator->Generate(_level, _difficulty, _tileLength, _levelStartingPoint->Position(),
                                     _backPortalSpawnPoint, gameObject());
}

void LevelGenerationTrigger::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->GetComponent<QuorviaMover>()) SpawnLevel();
}

}  // namespace qv
