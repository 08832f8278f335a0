#include "battle/ad/AdCustomCastle.h"

#include "engine/core/TypeRegistry.h"

namespace qv {

QV_REGISTER_COMPONENT(AdCustomCastle)

}  // namespace qv
