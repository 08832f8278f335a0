#pragma once
#include "engine/core/DefinitionAsset.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

// Walking speeds at full joystick deflection, in world units per second.
// Asset menu: "QuorviaEngine/Actors/ActorMovementData".
class ActorMovementData : public DefinitionAsset {
  public:
    // Along the world x axis.
    float SideMoveSpeed() const { return _sideMoveSpeed; }
    void SetSideMoveSpeed(float speed) { _sideMoveSpeed = speed; }
    // Along the world z axis.
    float ForwardMoveSpeed() const { return _forwardMoveSpeed; }
    void SetForwardMoveSpeed(float speed) { _forwardMoveSpeed = speed; }

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<ActorMovementData>& b) {
        b.Field("SideMoveSpeed", &ActorMovementData::_sideMoveSpeed);
        b.Field("ForwardMoveSpeed", &ActorMovementData::_forwardMoveSpeed);
    }

    float _sideMoveSpeed = 0;
    float _forwardMoveSpeed = 0;
};

}  // namespace qv
