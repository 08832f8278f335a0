#include "gameplay/data/database/GatheringToolDefinitionLookup.h"

namespace qv {}  // namespace qv
