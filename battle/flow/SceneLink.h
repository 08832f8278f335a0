#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

// On a button: loads the scene named _scene when clicked, running at time scale 1 there (a link between
// the town, the battle's start screen and the battle). With an _arrival the player arrives at the
// ArrivalPoint of that name there (the town's castle gate) instead of the scene's own start.
class SceneLink : public Component {
  public:
    const char* TypeName() const override { return "SceneLink"; }
    void Load();
    void OnCreate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<SceneLink>& b);

    std::string _scene;
    std::string _arrival;
};

}  // namespace qv
