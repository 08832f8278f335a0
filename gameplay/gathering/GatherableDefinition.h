#pragma once
#include <cstdint>

#include "engine/core/DefinitionAsset.h"
#include "gameplay/gathering/GatherableReward.h"
#include "gameplay/gathering/HitPointThreshold.h"

namespace qv {

class PickablePool;
class SoundEffect;
class TweenFeedback;

// One kind of resource source: its damage steps and rewards, the kind of item it throws out, and how it
// shrinks away when exhausted and grows back. Asset menu: "QuorviaEngine/Gathering/GatherableDefinition".
class GatherableDefinition : public DefinitionAsset {
  public:
    // A tool changed the thresholds or durations: the running totals and ranges are worked out again.
    void OnValidate() override { OnEnable(); }
    // Builds the running totals of the thresholds, repairs durations outside the editor's ranges and
    // logs what a source of this kind could not work without.
    void OnEnable() override;

    // "Contains hit points and amount of reward that should be spawned."
    const HitPointThreshold& HitPoints() const { return _hitPoints; }
    // "After successful gathering, this type will be spawned as a reward."
    qv::PickablePool* GatheringOutputPickablePool() const { return _gatheringOutputPickablePool; }
    // "Duration of object scale goes to zero in seconds"
    float DisappearingDuration() const { return _disappearingDuration; }
    // "Duration of object scale goes to one in seconds"
    float ReappearDuration() const { return _reappearDuration; }
    // "Object wait duration before its scale goes to one in seconds"
    float IdleDuration() const { return _idleDuration; }
    bool UseFeedbacks() const { return _useFeedbacks; }
    TweenFeedback* PickableSpawnedFeedback() const { return _pickableSpawnedFeedback; }
    TweenFeedback* TakeHitFeedback() const { return _takeHitFeedback; }
    // Heard on every hit, and when the last threshold is reached and the source goes.
    SoundEffect* HitSound() const { return _hitSound; }
    SoundEffect* BreakSound() const { return _breakSound; }

    int32_t MaxHitPoint() const { return _hitPoints.GetMaxHitPoint(); }
    // The reward for going from one damage to another: true, with the output pool and the item count,
    // when any threshold was reached; false with an empty reward otherwise.
    bool Gather(int32_t currentHitPoint, int32_t newHitPoint, GatherableReward& gatherableReward) const;

    // Configuration, for tests and tools; call OnEnable afterwards.
    HitPointThreshold& MutableHitPoints() { return _hitPoints; }
    void SetGatheringOutputPickablePool(qv::PickablePool* pool) { _gatheringOutputPickablePool = pool; }
    void SetDurations(float disappearing, float reappear, float idle);
    void SetFeedbacks(bool use, TweenFeedback* spawned, TweenFeedback* takeHit);
    void SetSounds(SoundEffect* hit, SoundEffect* broken) {
        _hitSound = hit;
        _breakSound = broken;
    }

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<GatherableDefinition>& b);

    HitPointThreshold _hitPoints;
    qv::PickablePool* _gatheringOutputPickablePool = nullptr;
    float _disappearingDuration = 0.5f;
    float _reappearDuration = 1.f;
    float _idleDuration = 3.f;
    bool _useFeedbacks = false;
    TweenFeedback* _pickableSpawnedFeedback = nullptr;
    TweenFeedback* _takeHitFeedback = nullptr;
    SoundEffect* _hitSound = nullptr;
    SoundEffect* _breakSound = nullptr;
};

}  // namespace qv
