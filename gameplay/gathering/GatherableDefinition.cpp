/*
 * Holds the settings of gatherable sources and turns a change in hit points into a reward.
 * OnEnable brings the durations into range, prepares the thresholds and logs missing references
 * without stopping, so it has to run before Gather. Gather changes nothing in the definition: the
 * caller passes the hit points before and after a hit and gets back a pool and a count.
 */
#include "gameplay/gathering/GatherableDefinition.h"

#include <limits>

#include "engine/audio/SoundEffect.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/economy/EditorRange.h"
#include "gameplay/pools/PickablePool.h"
#include "gameplay/tweenfeedbacks/TweenFeedback.h"

namespace qv {

void GatherableDefinition::Reflect(TypeBuilder<GatherableDefinition>& b) {
    b.Field("HitPoints", &GatherableDefinition::_hitPoints);
    b.Field("GatheringOutputPickablePool", &GatherableDefinition::_gatheringOutputPickablePool);
    b.Field("DisappearingDuration", &GatherableDefinition::_disappearingDuration);
    b.Field("ReappearDuration", &GatherableDefinition::_reappearDuration);
    b.Field("IdleDuration", &GatherableDefinition::_idleDuration);
    b.Field("UseFeedbacks", &GatherableDefinition::_useFeedbacks);
    b.Field("PickableSpawnedFeedback", &GatherableDefinition::_pickableSpawnedFeedback);
    b.Field("TakeHitFeedback", &GatherableDefinition::_takeHitFeedback);
    b.Field("_hitSound", &GatherableDefinition::_hitSound);
    b.Field("_breakSound", &GatherableDefinition::_breakSound);
}

void GatherableDefinition::OnEnable() {
    _disappearingDuration = RepairToRange(_disappearingDuration, 0.05f, 1.f, "DisappearingDuration", this);
    _reappearDuration = RepairToRange(_reappearDuration, 0.1f, 2.f, "ReappearDuration", this);
    // Idle time has a lower bound only; the largest float serves as no upper limit.
    _idleDuration =
        RepairToRange(_idleDuration, 0.02f, std::numeric_limits<float>::max(), "IdleDuration", this);
    // Runs before the test below, so emptiness is judged on the prepared thresholds.
    _hitPoints.Initialize();
    if (_hitPoints.Value().empty())
        Log::Error("GatherableDefinition has no thresholds in HitPoints: its sources cannot be gathered.",
                   this);
    if (!_gatheringOutputPickablePool)
        Log::Error("GatherableDefinition has no GatheringOutputPickablePool: its sources throw nothing.",
                   this);
    if (_useFeedbacks && (!_pickableSpawnedFeedback || !_takeHitFeedback))
        Log::Error(
            "GatherableDefinition uses feedbacks but PickableSpawnedFeedback or TakeHitFeedback is unset.",
            this);
}

bool GatherableDefinition::Gather(int32_t currentHitPoint, int32_t newHitPoint,
                                  GatherableReward& gatherableReward) const {
    // Cleared first, so a hit that yields nothing cannot leave a reward from an earlier call in
    // the caller's variable.
    gatherableReward = {};
    const int32_t count = _hitPoints.GetOutputCount(currentHitPoint, newHitPoint);
    // A true result promises a nonzero count but not a pool, which is null when none was assigned.
    if (count != 0) gatherableReward = {_gatheringOutputPickablePool, count};
    return count != 0;
}

// Stores the values as given; the range repair happens in OnEnable.
void GatherableDefinition::SetDurations(float disappearing, float reappear, float idle) {
    _disappearingDuration = disappearing;
    _reappearDuration = reappear;
    _idleDuration = idle;
}

void GatherableDefinition::SetFeedbacks(bool use, TweenFeedback* spawned, TweenFeedback* takeHit) {
    _useFeedbacks = use;
    _pickableSpawnedFeedback = spawned;
    _takeHitFeedback = takeHit;
}

}  // namespace qv
