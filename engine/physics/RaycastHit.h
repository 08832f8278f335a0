/*
 * Holds what a raycast found; a default one names no collider.
 */
#pragma once
#include "engine/core/MathUtil.h"

namespace qv {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float distance = 0;
};

}  // namespace qv
