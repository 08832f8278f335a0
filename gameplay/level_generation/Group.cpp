#include "gameplay/level_generation/Group.h"

#include "engine/core/Reflection.h"

namespace qv {

QV_REGISTER_COMPONENT(Group)

void Group::Reflect(TypeBuilder<Group>&) {}

}  // namespace qv
