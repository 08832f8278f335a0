#pragma once
#include <vector>

#include "engine/core/PrefabRef.h"
#include "gameplay/level_generation/Group.h"

namespace qv {

// The interchangeable groups of one hardness level (or the candidates for a level's last group): one is
// drawn uniformly each time a tile needs one.
struct SpawnableGroup {
    std::vector<PrefabRef<qv::Group>> Group;

    static void Reflect(TypeBuilder<SpawnableGroup>& b);
};

}  // namespace qv
