#pragma once
#include "engine/core/Component.h"

namespace qv {

// Development shortcut: the space key reloads the first level.
class SceneRestart : public Component {
  public:
    const char* TypeName() const override { return "SceneRestart"; }
    void OnUpdate() override;
};

}  // namespace qv
