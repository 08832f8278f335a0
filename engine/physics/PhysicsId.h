#pragma once
#include "engine/core/IdPool.h"

namespace qv {

// Ids of colliders and bodies in the physics world, from the engine's one kind of id pool: an id whose
// collider or body has left the world never resolves again, not even to whatever reuses its slot.
using ColliderId = SlotId<struct ColliderIdTag>;
using BodyId = SlotId<struct BodyIdTag>;

}  // namespace qv
