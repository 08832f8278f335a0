/*
 * Ends a generated level when an object with a QuorviaMover enters the portal. Initialize must
 * supply the generator after cloning unless the prefab names one, because OnTriggerEnter asks that
 * generator to destroy the level.
 */
#include "gameplay/level_generation/Portal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "gameplay/actors/QuorviaMover.h"
#include "gameplay/level_generation/LevelGenerator.h"

namespace qv {

void Portal::Reflect(TypeBuilder<Portal>& b) {
    b.Field("_levelGenerator", &Portal::_levelGenerator);
    b.Field("_shouldTeleport", &Portal::_shouldTeleport);
}

void Portal::Initialize(LevelGenerator* blg, bool shouldTeleport) {
    _levelGenerator = blg;
    _shouldTeleport = shouldTeleport;
}

void Portal::OnTriggerEnter(Collider& other) {
    auto* player = other.gameObject()->GetComponent<QuorviaMover>();
    if (!player) return;
    if (!_levelGenerator) {
        Log::Error("Portal has no _levelGenerator whose level it ends", this);
        return;
    }
    // The player is moved before the level goes. DestroyLevel also deactivates this portal, whose
    // object lasts until the end of the frame, so the handler can still return normally.
    if (_shouldTeleport) player->transform()->SetPosition(Vec3(0.f));
    _levelGenerator->DestroyLevel();
}

}  // namespace qv
