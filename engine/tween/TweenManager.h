#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/HandlerScope.h"
#include "engine/core/InplaceFunction.h"
#include "engine/core/MathUtil.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSlot.h"
#include "engine/tween/TweenTargetTable.h"

namespace qv {

class Transform;

// Owns every tween of the running engine and advances them in the Tweens phase of the frame (after
// timed routines, before OnLateUpdate), by Time::DeltaTime() or, for unscaled tweens,
// Time::UnscaledDeltaTime(). Game code uses the Tween facade; this is its back end.
//
// Timing: a tween created (or restarted) during frame N first advances in frame N+1, by that frame's
// delta, so its clock starts at the moment of the call. Storage is pooled in stable blocks; killed
// tweens return their slot once no callback is running and the update list has been compacted, so
// nothing in here allocates once the pool has grown to the game's peak.
//
// Reentrancy: callbacks may create, kill, complete and restart any tween, and call the per-target
// operations. A killed tween's callbacks never run afterwards; tweens created in a callback wait for the
// next frame.
class TweenManager final : public EngineService {
  public:
    static constexpr ServicePhase kPhases[] = {{FramePhase::Tweens, 0}};

    TweenManager();
    ~TweenManager() override;

    // The running engine's manager, created on first use.
    static TweenManager& Get();
    // The running engine's manager, or null when there is none (yet).
    static TweenManager* Current();

    void OnPhase(FramePhase phase) override;
    // One tweens phase; the engine calls it through OnPhase.
    void Update(float scaledDelta, float unscaledDelta);

    // A new tween of the given kind, playing, with the default settings. The caller fills in the kind's
    // values and parameters before the tween starts (TweenKinds.h); Tween's functions do so for each kind.
    TweenSlot& Create(TweenKind kind, float duration);
    // The same for a kind that animates a property of transform, which becomes its target. A null
    // transform is the caller's fault: std::invalid_argument, and nothing is created.
    TweenSlot& CreateOnTransform(TweenKind kind, Transform* transform, TweenProperty property,
                                 float duration);
    Sequence CreateSequence();

    TweenHandle HandleOf(const TweenSlot& slot) const {
        return TweenHandle(slot.x->index, slot.x->generation);
    }
    // The live tween behind a handle, or null when it is stale.
    TweenSlot* Resolve(TweenHandle handle);
    const TweenSlot* Resolve(TweenHandle handle) const;

    void Play(TweenHandle handle);
    void Pause(TweenHandle handle);
    void Restart(TweenHandle handle, bool includeDelay);
    bool Complete(TweenHandle handle, bool withCallbacks);
    void Kill(TweenHandle handle, bool complete);

    void AddToSequence(TweenHandle sequence, TweenHandle tween, Placement placement, float atSeconds);
    void AddCallbackToSequence(TweenHandle sequence, InplaceFunction<void()> callback, Placement placement,
                               float atSeconds);
    void AddIntervalToSequence(TweenHandle sequence, float seconds);

    // Per-target operations on the top-level tweens whose target is the given object, in the order they
    // were created; each returns how many tweens it reached. KillAll also silences matching tweens nested
    // in sequences (the outermost match of each sequence). Their cost follows the target's own tweens.
    int CompleteAll(ObjectId target, bool withCallbacks);
    int KillAll(ObjectId target, bool complete);
    int PauseAll(ObjectId target);
    int PlayAll(ObjectId target);

    // Easing given to tweens created from now on (sequences start linear).
    void SetDefaultEase(Ease ease, float overshoot = kDefaultEaseParam);
    Ease DefaultEase() const { return _defaultEase; }

    // Live top-level tweens (playing, paused or kept complete).
    size_t ActiveCount() const;
    // Slots ever made: the pool's size.
    size_t SlotCount() const { return _slotCount; }
    // Grows the pool ahead of a burst.
    void Reserve(size_t slots);

    // What per-target operations match (a null target: none).
    void SetTarget(TweenSlot& slot, ObjectId target);

  private:
    // Callbacks may run while one lives; slots killed meanwhile are released when the outermost scope
    // ends, so no callback's storage is destroyed while it runs and no slot is reused under a running loop.
    // Outside a frame, what callbacks load or destroy waits for the call too (the handlers scope, which
    // ends after the slots are released).
    struct BusyScope {
        HandlerScope handlers;
        TweenManager& m;
        explicit BusyScope(TweenManager& manager) : m(manager) { ++m._busy; }
        ~BusyScope() {
            if (--m._busy == 0) m.FlushDead();
        }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;
    };
    struct Cycle {
        int loop;
        double local;
        bool finished;
    };

    TweenSlot& At(uint32_t index) { return _blocks[index >> kBlockShift][index & kBlockMask]; }
    TweenSlotExtras& X(uint32_t index) { return _extraBlocks[index >> kBlockShift][index & kBlockMask]; }
    const TweenSlot& At(uint32_t index) const { return _blocks[index >> kBlockShift][index & kBlockMask]; }
    TweenSlot& Allocate(TweenKind kind);
    void AddBlock();
    void KillSlot(TweenSlot& slot);
    void ReleaseSlot(TweenSlot& slot);
    void FlushDead();
    void Compact();
    uint32_t Frame() const;

    // Playback (TweenManagerUpdate.cpp).
    bool AdvanceRunningFloat(TweenSlot& t, double delta);
    void Advance(TweenSlot& t, double delta);
    bool Render(TweenSlot& t, double time, bool callbacks);
    bool RenderLeaf(TweenSlot& t, double time);
    bool Start(TweenSlot& t);
    void Apply(TweenSlot& t, float eased);
    // A transform kind's live transform; null (and the tween killed) once it is gone.
    Transform* LiveTransform(TweenSlot& t);
    void Finish(TweenSlot& t, bool callbacks);
    static Cycle CycleAt(const TweenSlot& t, double time);

    // Sequences (TweenManagerSequence.cpp).
    void Link(TweenSlot& sequence, TweenSlot& child, Placement placement, float atSeconds);
    void Layout(TweenSlot& sequence);
    void SortChildren(TweenSlot& sequence);
    bool RenderSequence(TweenSlot& s, double time, bool callbacks);
    void GotoChildren(TweenSlot& s, double target, bool callbacks);
    void RenderChild(TweenSlot& s, TweenSlot& c, double target, bool forward, bool callbacks);
    void Rewind(TweenSlot& s);
    bool IsAncestor(const TweenSlot& maybeAncestor, const TweenSlot& slot) const;

    // Per target (TweenManagerTargets.cpp).
    TweenSlot& RootOf(TweenSlot& slot);
    // Gives slot and everything nested in it the order of the top-level tween they now belong to.
    void Reorder(TweenSlot& slot, uint64_t order);
    void Enlist(TweenSlot& slot, TweenTargetTable::List& list);
    void Unlist(TweenSlot& slot);
    template <class Visit>
    int VisitTarget(ObjectId target, bool topLevelOnly, Visit&& visit);
    int KillNested(TweenSlot& first, ObjectId target);

    static constexpr uint32_t kBlockShift = 10;
    static constexpr uint32_t kBlockSize = 1u << kBlockShift;
    static constexpr uint32_t kBlockMask = kBlockSize - 1;

    std::vector<std::unique_ptr<TweenSlot[]>> _blocks;
    std::vector<std::unique_ptr<TweenSlotExtras[]>> _extraBlocks;  // parallel to _blocks
    uint32_t _slotCount = 0;
    std::vector<uint32_t> _active;   // top-level tweens in creation order; compacted between updates
    std::vector<uint32_t> _free;     // reusable slots
    std::vector<uint32_t> _retired;  // released but still listed in _active until the next compaction
    std::vector<uint32_t> _dead;     // killed while busy, released when the outermost call returns
    int _busy = 0;                   // depth of calls that may run user callbacks
    int _iterating = 0;              // depth of loops over _active (no compaction meanwhile)
    bool _activeDirty = false;
    Ease _defaultEase = Ease::OutQuad;
    float _defaultOvershoot = kDefaultEaseParam;
    TweenTargetTable _targets;  // each target's list of tweens, killed ones until released
    uint64_t _nextSerial = 1;   // the order of the next tween created
};

}  // namespace qv
