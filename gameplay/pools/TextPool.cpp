/*
 * Registers TextPool as an asset type; pooling comes from ObjectPool<WorldText>.
 */
#include "gameplay/pools/TextPool.h"

#include "engine/core/Reflection.h"

namespace qv {

QV_REGISTER_ASSET(TextPool)

}  // namespace qv
