#pragma once
#include <cstdint>
#include <string>

#include "engine/core/DefinitionAsset.h"

namespace qv {

template <class T>
class TypeBuilder;

// A kind of tool, and the swing animation that goes with it.
// Asset menu: "QuorviaEngine/Gathering/GatheringToolType".
class GatheringToolType : public DefinitionAsset {
  public:
    // "Watering Can, Axe, Pickaxe, etc."
    const std::string& TypeName() const { return _typeName; }
    // "This id will be used in animator controller to specify which animation to play."
    int32_t InteractionAnimationId() const { return _interactionAnimationId; }
    void SetInteractionAnimationId(int32_t id) { _interactionAnimationId = id; }

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<GatheringToolType>& b);

    std::string _typeName;
    int32_t _interactionAnimationId = 0;
};

}  // namespace qv
