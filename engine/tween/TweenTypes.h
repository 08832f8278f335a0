#pragma once
#include <cstdint>

namespace qv {

// How a looping tween starts its next cycle: from the start again, or back the way it came.
enum class LoopType : uint8_t { Restart, Yoyo };

// Absolute rotations: Fast takes the shortest path to the end orientation; FastBeyond360 turns through
// the Euler angles as given (from 0 to 720 is two full turns). Relative rotations always add their
// Euler angles, so a relative (0, 360, 0) makes one full turn in either mode.
enum class RotateMode : uint8_t { Fast, FastBeyond360 };

// Pass as the loop count for a tween that repeats until it is killed.
inline constexpr int kInfiniteLoops = -1;

// How a punch swings: vibrato x duration swings, dying out; elasticity in [0, 1] scales the swings back
// past the start (0: never below it). Name only what differs: {.elasticity = 0.f}.
struct PunchSettings {
    int vibrato = 10;
    float elasticity = 1.f;
};

// How a shake jitters: vibrato x duration points; randomness (degrees, 0 to 180) turns each swing off
// the back-and-forth line; fullRandomness picks every point at random instead; fadeOut shrinks the
// swings towards the end.
struct ShakeSettings {
    int vibrato = 10;
    float randomness = 90.f;
    bool fadeOut = true;
    bool fullRandomness = false;
};

}  // namespace qv
