/*
 * Registers the empty component's type so scenes can refer to it.
 */
#include "gameplay/experimental/EnemyAI.h"

#include "engine/core/TypeRegistry.h"

namespace qv {

QV_REGISTER_COMPONENT(EnemyAI)

}  // namespace qv
