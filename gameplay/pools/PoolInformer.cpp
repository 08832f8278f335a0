/*
 * Registers PoolInformer with reflection; the whole behaviour is inline in the class.
 */
#include "gameplay/pools/PoolInformer.h"

#include "engine/core/Reflection.h"

namespace qv {

QV_REGISTER_COMPONENT(PoolInformer)

}  // namespace qv
