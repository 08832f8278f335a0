/*
 * Instantiates the solider template and moves the new object to spawn_pos; if either is missing it
 * logs an error and spawns nothing.
 */
#include "battle/waves/SoliderSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/MethodRegistry.h"

namespace qv {

void SoliderSpawner::Reflect(TypeBuilder<SoliderSpawner>& b) {
    b.Field("spawn_pos", &SoliderSpawner::spawn_pos);
    b.Field("solider", &SoliderSpawner::solider);
    b.Method<&SoliderSpawner::SpawnOne>("SpawnOne");
}

void SoliderSpawner::SpawnOne() {
    const Transform* at = spawn_pos.get();
    if (!solider || !at) {
        // When both are missing, only the template is reported.
        Log::Error(!solider ? "SoliderSpawner has no solider template" : "SoliderSpawner has no spawn_pos",
                   this);
        return;
    }
    if (GameObject* spawned = solider.Instantiate()) spawned->transform()->SetPosition(at->Position());
}

}  // namespace qv
