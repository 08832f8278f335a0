#pragma once
#include <cstdint>

namespace qv {

template <class T>
class TypeBuilder;

// One step of a source's damage: the hit points needed after the previous step (as configured; a running
// total once calculated) and how many reward items reaching it yields.
struct Threshold {
    int32_t HitPoint = 0;
    int32_t PickableSpawnCount = 0;

    static void Reflect(TypeBuilder<Threshold>& b);
};

}  // namespace qv
