#include "gameplay/gathering/GatheringToolType.h"

#include "engine/core/TypeRegistry.h"

namespace qv {

QV_REGISTER_ASSET(GatheringToolType)

void GatheringToolType::Reflect(TypeBuilder<GatheringToolType>& b) {
    b.Field("TypeName", &GatheringToolType::_typeName);
    b.Field("_interactionAnimationId", &GatheringToolType::_interactionAnimationId);
}

}  // namespace qv
