#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/MathUtil.h"
#include "engine/tween/TweenTypes.h"

namespace qv {

class Transform;
struct TweenSlot;

// Internal to the tween library: what a pooled tween is. Everything a kind does is its entry in
// kTweenKinds (TweenKinds.cpp) and its member of TweenParams; the manager asks the entry, never the
// kind's place in this list. Count stays last.
enum class TweenKind : uint8_t {
    Float,
    Int,
    Vector,  // move or scale
    Rotation,
    Jump,
    Punch,
    Shake,
    Delay,
    Sequence,
    Callback,
    Interval,
    Count
};
inline constexpr size_t kTweenKindCount = static_cast<size_t>(TweenKind::Count);

// Each kind's own parameters. Transform kinds share start (the value when the tween starts) and end
// (moves, scales, jumps, rotations as Euler angles) in TweenSlotExtras; float tweens keep theirs in the
// slot's hot line.
struct IntParams {
    int32_t from;  // ints, since floats would round large counts
    int32_t to;
};
struct RotationParams {
    RotateMode mode;
    Quat startRotation;
    Quat endRotation;  // Fast absolute rotations: the orientation to slerp to
};
struct JumpParams {
    float height;  // of each hop
    int32_t count;
};
struct PunchParams {
    Vec3 punch;
    int32_t vibrato;
    float elasticity;
};
struct ShakeParams {
    Vec3 strength;
    int32_t vibrato;
    float randomness;  // degrees
    bool fadeOut;
    bool fullRandomness;
    uint32_t seed;  // fixes the path, drawn from qv::Random at creation
};

// The member named after the slot's kind is the live one.
union TweenParams {
    IntParams integer;
    RotationParams rotation;
    JumpParams jump;
    PunchParams punch;
    ShakeParams shake;
};

struct TweenKindInfo {
    TweenKind kind;
    const char* name;  // for messages
    // Eases a value between start and end on every update; the others are delays, sequences and
    // markers, which have no value of their own.
    bool value;
    // Animates a property of its transform (its target); dies without callbacks once that is gone.
    bool onTransform;
    // A point on a sequence's timeline (callbacks, intervals): fires once when the timeline passes it.
    bool marker;
    // Captures the start values when the tween starts, after its delay; relative ends resolve here.
    // Transform kinds get their live transform, the others null. May be null: nothing to capture.
    void (*start)(TweenSlot& t, Transform* transform);
    // Writes the value at eased progress e (value kinds only).
    void (*apply)(TweenSlot& t, Transform* transform, float e);
};

extern const TweenKindInfo kTweenKinds[kTweenKindCount];

inline const TweenKindInfo& KindInfo(TweenKind kind) {
    return kTweenKinds[static_cast<size_t>(kind)];
}

}  // namespace qv
