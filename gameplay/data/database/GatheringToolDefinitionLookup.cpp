#include "gameplay/data/database/GatheringToolDefinitionLookup.h"

namespace qv {

QV_REGISTER_ASSET(GatheringToolDefinitionLookup)

}  // namespace qv
