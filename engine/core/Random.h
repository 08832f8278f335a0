#pragma once
#include <cstdint>
#include <random>

#include "engine/core/MathUtil.h"

namespace qv {

// The engine's seeded random source: one stream, so a seeded run is reproducible.
class Random {
  public:
    static void InitState(uint64_t seed);
    // [minInclusive, maxExclusive); returns min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    // [min, max], both ends included.
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // [0, 1]
    static Vec2 InsideUnitCircle();
    static Vec3 InsideUnitSphere();
    static std::mt19937_64& Engine();
};

}  // namespace qv
