#pragma once
#include <cstdint>
#include <string>

#include "engine/core/DefinitionAsset.h"

namespace qv {

class IntVariable;
class PickablePool;
template <class T>
class TypeBuilder;

// One kind of item; every item of the kind points at the same asset, and kinds are compared by identity.
// Read-only during play. Asset menu: "QuorviaEngine/Pickables/PickableDefinition".
class PickableDefinition : public DefinitionAsset {
  public:
    // "Object pool that is associated with this pickable."
    PickablePool* Pool() const { return _pool; }
    // "If you want to save how many pickable of this type you have, reference a int variable."
    IntVariable* Variable() const { return _variable; }
    // "Enable if it should be seen when player collects."
    bool Visible() const { return _visible; }
    // "Enable it if you want to be able to sell this pickable."
    bool Sellable() const { return _sellable; }
    int32_t SellValue() const { return _sellValue; }
    // "Enable it and assing a sprite if you want to show the pickable on the UI. You can access the
    // sprite by pickableDefinition.Sprite property."
    bool HasSprite() const { return _hasSprite; }
    // Path of the icon inside the content root.
    const std::string& Sprite() const { return _sprite; }

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<PickableDefinition>& b);

    PickablePool* _pool = nullptr;
    IntVariable* _variable = nullptr;
    bool _visible = true;
    bool _sellable = false;
    int32_t _sellValue = 0;
    bool _hasSprite = false;
    std::string _sprite;
};

}  // namespace qv
