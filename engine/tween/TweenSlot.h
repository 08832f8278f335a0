#pragma once
#include <cstdint>

#include "engine/core/InplaceFunction.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenSlotExtras.h"
#include "engine/tween/TweenSlotTypes.h"

namespace qv {

// One pooled tween, in two parts. TweenSlot holds exactly what a running value tween reads every frame
// (one cache line of timing and values, one of the value callback); slots sit 128 bytes apart in their
// block, so the update loop streams through memory. Everything read only at creation, at cycle ends, by
// transform tweens, by sequences or by handle operations lives in the slot's TweenSlotExtras.
struct alignas(64) TweenSlot {
    // Line 1: timing and values.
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
    float fromValue = 0;  // float tweens
    float toValue = 0;
    ObjectId target;               // per-target operations; when set and destroyed, the tween dies quietly
    TweenSlotExtras* x = nullptr;  // this slot's rarely read part; fixed for the slot's lifetime

    // Line 2: the value callback of float tweens.
    InplaceFunction<void(float)> onFloat;
};
static_assert(sizeof(TweenSlot) == 128, "a running float tween reads two cache lines");

}  // namespace qv
