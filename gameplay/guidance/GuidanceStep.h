#pragma once
#include <cstdint>
#include <string>

#include "engine/core/MathUtil.h"

namespace qv {

class GameObject;
template <class T>
class TypeBuilder;

// What ends a step of the guidance: an item coming into the player's inventory, money coming in (a
// sale), money going out (paying at a price tag).
enum class GuidanceTrigger : uint8_t { PickUp, Sale, Payment };

// One thing for a new player to do: where it is (`target`'s position plus `offset`), what the hint
// says, and what counts as having done it.
struct GuidanceStep {
    GameObject* target = nullptr;
    Vec3 offset{0.f};
    std::string hint;
    GuidanceTrigger doneWhen = GuidanceTrigger::PickUp;

    static void Reflect(TypeBuilder<GuidanceStep>& b);
};

}  // namespace qv
