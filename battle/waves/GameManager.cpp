#include "battle/waves/GameManager.h"

#include "engine/core/TypeRegistry.h"

namespace qv {

QV_REGISTER_COMPONENT(GameManager)

Ref<GameManager> GameManager::instance;

}  // namespace qv
