#pragma once
#include <cstdint>
#include <string>

#include "engine/core/DefinitionAsset.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

// A milestone of reward points: reached once the points kept between battles come to `points` (they are
// never spent). What it brings to every later battle: more gold in the starting purse, more health for
// the house, and any send button that names it as its lock (a unit kind).
class RewardMilestone : public DefinitionAsset {
  public:
    int32_t points = 10;
    // What the start screen calls it.
    std::string title;
    int32_t start_gold = 0;
    float house_health = 0.f;

    bool ReachedWith(int32_t rewardPoints) const { return rewardPoints >= points; }

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<RewardMilestone>& b);
};

}  // namespace qv
