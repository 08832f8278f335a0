#pragma once
#include <cstdint>

#include "engine/tween/TweenKinds.h"

namespace qv {

// Internal to the tween library: what a pooled tween animates, where it sits in a sequence, and the
// state bits it carries.
enum class TweenProperty : uint8_t { Position, LocalPosition, LocalScale, Rotation, LocalRotation, None };
enum class Placement : uint8_t { Append, Join, Insert };

namespace tweenflag {
inline constexpr uint16_t kAlive = 1 << 0;
inline constexpr uint16_t kPlaying = 1 << 1;
inline constexpr uint16_t kStarted = 1 << 2;  // start values captured (sequences: laid out)
inline constexpr uint16_t kCompleted = 1 << 3;
inline constexpr uint16_t kRelative = 1 << 4;
inline constexpr uint16_t kUnscaled = 1 << 5;
inline constexpr uint16_t kAutoKill = 1 << 6;
inline constexpr uint16_t kRecyclable = 1 << 7;
inline constexpr uint16_t kSnapping = 1 << 8;
inline constexpr uint16_t kNested = 1 << 9;        // owned by a sequence, not updated on its own
inline constexpr uint16_t kChildDone = 1 << 10;    // nested: completed in the current pass of its sequence
inline constexpr uint16_t kListed = 1 << 11;       // its index is in the manager's update list
inline constexpr uint16_t kReversed = 1 << 14;     // the current cycle runs backwards (odd yoyo cycle)
inline constexpr uint16_t kHasOnUpdate = 1 << 15;  // spares the update loop a look at onUpdate's line
}  // namespace tweenflag

inline constexpr uint32_t kNoSlot = UINT32_MAX;
// Seconds: float deltas summed up to a duration, or float durations laid end to end, land within it.
inline constexpr double kTimeTolerance = 1e-6;

}  // namespace qv
