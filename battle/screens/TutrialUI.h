#pragma once
#include "engine/core/Component.h"

namespace qv {

// On the tutorial panel: the game stands still (time scale 0) while the panel is shown.
class TutrialUI : public Component {
  public:
    const char* TypeName() const override { return "TutrialUI"; }
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace qv
