#pragma once
#include <cstdint>
#include <string>

#include "engine/core/MathUtil.h"

namespace qv {

class GameObject;
template <class T>
class TypeBuilder;

// What ends a step of the guidance: an item coming into the player's inventory, money coming in (a
// sale), money going out (paying at a price tag), the target bought (its SavedUnlock counted `level`
// purchases, or its tool stand's tool owned), or the player coming within `radius` of the target.
enum class GuidanceTrigger : uint8_t { PickUp, Sale, Payment, Bought, Visited };

// One thing for the player to do: where it is (`target`'s position plus `offset`), what the hint
// says, and what counts as having done it. A step to buy something shows its price after the hint.
struct GuidanceStep {
    GameObject* target = nullptr;
    Vec3 offset{0.f};
    std::string hint;
    GuidanceTrigger doneWhen = GuidanceTrigger::PickUp;
    // Bought: purchases of a repeatable price tag needed.
    int32_t level = 1;
    // Visited: how near the player must come.
    float radius = 3.f;
    // A path below the target to the object meant, for one inside a prefab ("Axe Stand").
    std::string child;

    static void Reflect(TypeBuilder<GuidanceStep>& b);
};

}  // namespace qv
