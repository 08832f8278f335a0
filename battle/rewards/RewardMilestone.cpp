/*
 * Binds the milestone's fields to the names that content files use for them.
 */
#include "battle/rewards/RewardMilestone.h"

namespace qv {

void RewardMilestone::Reflect(TypeBuilder<RewardMilestone>& b) {
    b.Field("points", &RewardMilestone::points);
    b.Field("title", &RewardMilestone::title);
    b.Field("start_gold", &RewardMilestone::start_gold);
    b.Field("house_health", &RewardMilestone::house_health);
}

}  // namespace qv
