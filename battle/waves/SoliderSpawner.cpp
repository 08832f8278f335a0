/*
 * Turns one call into one soldier: it checks its references, has the GameManager take the price,
 * creates the soldier, places it and lists it with the manager. The references are checked first
 * so that a spawner missing one costs no gold.
 */
#include "battle/waves/SoliderSpawner.h"

#include "battle/units/CharacterModel.h"
#include "battle/waves/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/MethodRegistry.h"

namespace qv {

void SoliderSpawner::Reflect(TypeBuilder<SoliderSpawner>& b) {
    b.Field("spawn_pos", &SoliderSpawner::spawn_pos);
    b.Field("solider", &SoliderSpawner::solider);
    b.Field("price", &SoliderSpawner::price);
    b.Method<&SoliderSpawner::SpawnOne>("SpawnOne");
}

void SoliderSpawner::SpawnOne() {
    const Transform* at = spawn_pos.get();
    if (!solider || !at) {
        Log::Error(!solider ? "SoliderSpawner has no solider template" : "SoliderSpawner has no spawn_pos",
                   this);
        return;
    }
    GameManager* manager = GameManager::Get();
    // Send both tests and charges. Without a manager the soldier is free and no cap applies.
    if (manager && !manager->Send(price)) return;
    GameObject* spawned = solider.Instantiate();
    if (!spawned) return;
    spawned->transform()->SetPosition(at->Position());
    CharacterModel* model = spawned->GetComponent<CharacterModel>();
    // From here on the soldier counts against the cap and the front camera takes it into account.
    if (manager && model) manager->AddSoldier(model);
}

}  // namespace qv
