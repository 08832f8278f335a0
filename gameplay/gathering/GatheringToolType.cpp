/*
 * Registers the two fields of a tool type for reflection, its name and its animation id.
 */
#include "gameplay/gathering/GatheringToolType.h"

#include "engine/core/TypeRegistry.h"

namespace qv {

void GatheringToolType::Reflect(TypeBuilder<GatheringToolType>& b) {
    b.Field("TypeName", &GatheringToolType::_typeName);
    b.Field("_interactionAnimationId", &GatheringToolType::_interactionAnimationId);
}

}  // namespace qv
