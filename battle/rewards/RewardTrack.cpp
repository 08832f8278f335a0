/*
 * Works out what a points total brings by scanning the whole milestone list, skipping null
 * entries, so the list needs no order.
 */
#include "battle/rewards/RewardTrack.h"

#include "battle/rewards/RewardMilestone.h"
#include "battle/waves/EnemyWave.h"
#include "engine/core/Preferences.h"

namespace qv {

void RewardTrack::Reflect(TypeBuilder<RewardTrack>& b) {
    b.Field("milestones", &RewardTrack::milestones);
}

int32_t RewardTrack::Points() {
    return Preferences::GetInt(EnemyWave::kRewardPointsKey, 0);
}

const RewardMilestone* RewardTrack::Next(int32_t points) const {
    const RewardMilestone* next = nullptr;
    // With milestones at 30, 10 and 20 and 15 points, 30 is taken first, 10 is already reached and
    // 20 replaces 30. On equal points the earlier entry stays.
    for (const RewardMilestone* m : milestones)
        if (m && !m->ReachedWith(points) && (!next || m->points < next->points)) next = m;
    return next;
}

int32_t RewardTrack::StartGold(int32_t points) const {
    int32_t gold = 0;
    for (const RewardMilestone* m : milestones)
        if (m && m->ReachedWith(points)) gold += m->start_gold;
    return gold;
}

float RewardTrack::HouseHealth(int32_t points) const {
    float health = 0.f;
    for (const RewardMilestone* m : milestones)
        if (m && m->ReachedWith(points)) health += m->house_health;
    return health;
}

}  // namespace qv
