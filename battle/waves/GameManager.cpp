/*
 * Defines the one shared Ref that GameManager's OnCreate sets and Get reads.
 */
#include "battle/waves/GameManager.h"

#include "engine/core/TypeRegistry.h"

namespace qv {

Ref<GameManager> GameManager::instance;

}  // namespace qv
