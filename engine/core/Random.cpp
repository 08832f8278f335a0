/*
 * All draws come from one generator with a fixed default seed, so an extra or reordered call
 * shifts every later result.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace qv {
namespace {
std::mt19937_64& source() {
    static std::mt19937_64 rng(0x5eed);
    return rng;
}
// 24 random bits mapped onto [0, 1] with both ends reachable.
float unit() {
    // The shift leaves 24 bits, 0 to 16777215, which a float holds exactly.
    return static_cast<float>(source()() >> 40) / static_cast<float>((1u << 24) - 1);
}
}  // namespace

void Random::InitState(uint64_t seed) {
    source().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The 64-bit difference cannot overflow: -2000000000 to 2000000000 spans 4000000000.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(source()() % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * unit();
}

float Random::Value() {
    return unit();
}

Vec2 Random::InsideUnitCircle() {
    const float angle = unit() * 6.28318530718f;
    // The root evens out the density: a quarter of the points fall within radius 0.5, which is a
    // quarter of the area.
    const float r = std::sqrt(unit());
    return {r * std::cos(angle), r * std::sin(angle)};
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p(unit() * 2 - 1, unit() * 2 - 1, unit() * 2 - 1);
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

std::mt19937_64& Random::Engine() {
    return source();
}

}  // namespace qv
