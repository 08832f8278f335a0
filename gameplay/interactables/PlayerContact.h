#pragma once
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "gameplay/actors/QuorviaMover.h"

namespace qv {

// Whether a trigger contact is the player's: its collider's own object carries the player's mover.
// Workers and other actors, and colliders on the player's child objects, do not count.
inline bool IsPlayerContact(const Collider& other) {
    return other.gameObject()->GetComponent<QuorviaMover>() != nullptr;
}

}  // namespace qv
