#pragma once
#include "engine/core/Component.h"

namespace qv {

// Marks the castle for an advertising placement; it has no behaviour.
class AdCustomCastle : public Component {
  public:
    const char* TypeName() const override { return "AdCustomCastle"; }
};

}  // namespace qv
