#include "battle/ad/AdCustomCastle.h"

#include "engine/core/TypeRegistry.h"

namespace qv {}  // namespace qv
