/*
 * Registers the list of interchangeable groups under the name "Group" for reflection.
 */
#include "gameplay/level_generation/SpawnableGroup.h"

#include "engine/core/Reflection.h"

namespace qv {

void SpawnableGroup::Reflect(TypeBuilder<SpawnableGroup>& b) {
    b.Field("Group", &SpawnableGroup::Group);
}

}  // namespace qv
