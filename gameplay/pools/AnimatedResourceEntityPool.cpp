/*
 * Registers the pool as an asset type with the engine.
 */
#include "gameplay/pools/AnimatedResourceEntityPool.h"

#include "engine/core/Reflection.h"

namespace qv {

QV_REGISTER_ASSET(AnimatedResourceEntityPool)

}  // namespace qv
