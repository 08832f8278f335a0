#include "gameplay/data/database/GatheringToolDatabase.h"

namespace qv {

QV_REGISTER_ASSET(GatheringToolDatabase)

}  // namespace qv
