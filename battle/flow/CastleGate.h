#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

// A trigger volume in the town: the player walking into it opens the scene _scene (the battle's start
// screen).
class CastleGate : public Component {
  public:
    const char* TypeName() const override { return "CastleGate"; }
    void OnTriggerEnter(Collider& other) override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<CastleGate>& b);

    std::string _scene;
    bool _opened = false;
};

}  // namespace qv
