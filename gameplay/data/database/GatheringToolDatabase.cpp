#include "gameplay/data/database/GatheringToolDatabase.h"

namespace qv {}  // namespace qv
