#pragma once
#include <cstdint>

#include "engine/core/InplaceFunction.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace qv {

// Internal to the tween library: one pooled tween record. The first cache line holds what every update
// reads; the value callback follows, so a float tween touches two lines per frame.
enum class TweenKind : uint8_t {
    Float,
    Int,
    Vector,
    Rotation,
    Jump,
    Punch,
    Shake,
    Delay,
    Sequence,
    Callback,
    Interval
};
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
inline constexpr uint16_t kNested = 1 << 9;      // owned by a sequence, not updated on its own
inline constexpr uint16_t kChildDone = 1 << 10;  // nested: completed in the current pass of its sequence
inline constexpr uint16_t kListed = 1 << 11;     // its index is in the manager's update list
inline constexpr uint16_t kFullRandom = 1 << 12;
inline constexpr uint16_t kFadeOut = 1 << 13;
inline constexpr uint16_t kReversed = 1 << 14;     // the current cycle runs backwards (odd yoyo cycle)
inline constexpr uint16_t kHasOnUpdate = 1 << 15;  // spares the update loop a look at onUpdate's line
}  // namespace tweenflag

inline constexpr uint32_t kNoSlot = UINT32_MAX;
// Seconds: float deltas summed up to a duration, or float durations laid end to end, land within it.
inline constexpr double kTimeTolerance = 1e-6;

struct alignas(64) TweenSlot {
    // Hot: read by every update (64 bytes).
    double time = 0;        // position in its own timeline, delay included
    double cycleStart = 0;  // timeline position where the current cycle began (valid once started)
    float duration = 0;
    float delay = 0;
    int32_t loops = 1;
    uint32_t startFrame = 0;  // frame in which it was created or restarted: it first advances after it
    uint32_t epoch = 0;       // bumped by Restart and Complete, so code resumed after a callback can tell
    uint16_t flags = 0;
    TweenKind kind = TweenKind::Delay;
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    TweenProperty property = TweenProperty::None;
    float easeOvershoot = kDefaultEaseParam;
    float fromValue = 0;  // float tweens
    float toValue = 0;
    ObjectId target;  // per-target operations; when set and destroyed, the tween dies quietly

    InplaceFunction<void(float)> onFloat;
    InplaceFunction<void(int)> onInt;
    InplaceFunction<void()> onUpdate;
    InplaceFunction<void()> onComplete;

    uint32_t generation = 1;
    float easePeriod = 0;
    RotateMode rotateMode = RotateMode::Fast;

    // Transform tweens.
    ObjectId transform;
    Vec3 start{0.f};
    Vec3 end{0.f};
    Quat startRotation{1, 0, 0, 0};
    Quat endRotation{1, 0, 0, 0};
    float power = 0;      // jump height, punch elasticity, shake randomness (degrees)
    int32_t count = 0;    // number of jumps, vibrato
    uint32_t seed = 0;    // shake
    int32_t fromInt = 0;  // int tweens (floats would round large counts)
    int32_t toInt = 0;
    uint32_t index = 0;  // own slot index

    // Sequence membership (children are linked in timeline order once laid out).
    uint32_t parent = kNoSlot;
    uint32_t firstChild = kNoSlot;
    uint32_t lastChild = kNoSlot;
    uint32_t next = kNoSlot;
    uint32_t prev = kNoSlot;
    Placement placement = Placement::Append;
    int32_t lastLoop = 0;   // sequence: cycle rendered last
    double seqTime = -1;    // sequence: timeline position rendered last (-1: none in this cycle)
    double childStart = 0;  // nested: start on its parent's timeline
    double childSpan = 0;   // nested: delay + duration x loops
    double childLast = -1;  // nested: local time rendered last (-1: not reached in this cycle)
    // Sequence: a one-bit-per-hash summary of the targets nested anywhere below it, so a per-target kill
    // skips sequences that cannot hold the target instead of walking every child of every sequence.
    uint64_t nestedTargets = 0;
};

inline uint64_t TargetBit(ObjectId id) {
    return id.IsNull() ? 0 : uint64_t{1} << ((id.index * 0x9E3779B1u) >> 26);
}

}  // namespace qv
