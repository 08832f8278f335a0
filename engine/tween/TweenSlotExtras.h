#pragma once
#include <cstdint>

#include "engine/core/InplaceFunction.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenSlotTypes.h"
#include "engine/tween/TweenTypes.h"

namespace qv {

// Internal to the tween library: the part of a pooled tween that the per-frame path of a running value
// tween never reads (see TweenSlot). Kept in a parallel block, one per slot.
struct TweenSlotExtras {
    uint32_t generation = 1;
    uint32_t index = 0;  // own slot index
    // The creation serial of the top-level tween it belongs to (its own until it joins a sequence): the
    // order in which per-target operations reach it. Its neighbours in its target's list, in that order.
    // Next to the handle's fields, in the line that creating and releasing a tween touch anyway.
    uint64_t order = 0;
    uint32_t targetPrev = kNoSlot;
    uint32_t targetNext = kNoSlot;
    LoopType loopType = LoopType::Restart;
    TweenProperty property = TweenProperty::None;
    Placement placement = Placement::Append;
    float easeOvershoot = kDefaultEaseParam;  // read only by the curves that take parameters
    float easePeriod = 0;

    InplaceFunction<void(int)> onInt;
    InplaceFunction<void()> onUpdate;
    InplaceFunction<void()> onComplete;

    // Transform tweens.
    ObjectId transform;
    Vec3 start{0.f};
    Vec3 end{0.f};
    // The kind's own parameters (TweenKinds.h).
    TweenParams params{};

    // Sequence membership (children are linked in timeline order once laid out).
    uint32_t parent = kNoSlot;
    uint32_t firstChild = kNoSlot;
    uint32_t lastChild = kNoSlot;
    uint32_t next = kNoSlot;
    uint32_t prev = kNoSlot;
    int32_t lastLoop = 0;   // sequence: cycle rendered last
    double seqTime = -1;    // sequence: timeline position rendered last (-1: none in this cycle)
    double childStart = 0;  // nested: start on its parent's timeline
    double childSpan = 0;   // nested: delay + duration x loops
    double childLast = -1;  // nested: local time rendered last (-1: not reached in this cycle)
};

}  // namespace qv
