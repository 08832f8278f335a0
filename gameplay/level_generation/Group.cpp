/*
 * Registers the group marker for reflection; it has no fields to list.
 */
#include "gameplay/level_generation/Group.h"

#include "engine/core/Reflection.h"

namespace qv {

void Group::Reflect(TypeBuilder<Group>&) {}

}  // namespace qv
