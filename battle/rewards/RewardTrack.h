#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/DefinitionAsset.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class RewardMilestone;

// The milestones of reward points, shared by the start screen (which shows them) and the battle (which
// grants them). Points are read from the preferences ("RewardPoints"), never spent.
class RewardTrack : public DefinitionAsset {
  public:
    std::vector<RewardMilestone*> milestones;

    static int32_t Points();
    // The lowest milestone not yet reached with these points, or null when all are.
    const RewardMilestone* Next(int32_t points) const;
    // What the reached milestones add up to.
    int32_t StartGold(int32_t points) const;
    float HouseHealth(int32_t points) const;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<RewardTrack>& b);
};

}  // namespace qv
