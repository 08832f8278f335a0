#pragma once
#include "engine/core/Component.h"

namespace qv {

// Placeholder kept so that scenes which still carry it load; it has no behaviour.
class EnemyAI : public Component {
  public:
    const char* TypeName() const override { return "EnemyAI"; }
};

}  // namespace qv
