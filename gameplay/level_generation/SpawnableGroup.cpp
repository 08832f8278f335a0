#include "gameplay/level_generation/SpawnableGroup.h"

#include "engine/core/Reflection.h"

namespace qv {

QV_REGISTER_STRUCT(SpawnableGroup)

void SpawnableGroup::Reflect(TypeBuilder<SpawnableGroup>& b) {
    b.Field("Group", &SpawnableGroup::Group);
}

}  // namespace qv
