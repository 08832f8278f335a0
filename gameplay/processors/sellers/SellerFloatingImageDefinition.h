#pragma once
#include <vector>

#include "engine/core/DefinitionAsset.h"

namespace qv {

class FloatingImageResourceAnimator;
class PickableDefinition;
template <class T>
class TypeBuilder;

// A seller whose gain flies to the money counter as an image; the animator credits its own money value
// when the image arrives. Asset menu: "QuorviaEngine/Processors/Sellers/SellerFloatingImageDefinition".
class SellerFloatingImageDefinition : public DefinitionAsset {
  public:
    // The kinds accepted, in the order they are sold; at most ten are asked for.
    const std::vector<PickableDefinition*>& PickablesForSale() const { return _pickablesForSale; }
    qv::FloatingImageResourceAnimator* FloatingImageResourceAnimator() const {
        return _floatingImageResourceAnimator;
    }
    float JumpHeight() const { return _jumpHeight; }
    float JumpDuration() const { return _jumpDuration; }
    float CollectingFromInventoryInterval() const { return _collectingFromInventoryInterval; }

    // Repairs values outside the editor's ranges and reports a list longer than a zone can ask for.
    void OnEnable() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<SellerFloatingImageDefinition>& b);

    std::vector<PickableDefinition*> _pickablesForSale;
    qv::FloatingImageResourceAnimator* _floatingImageResourceAnimator = nullptr;
    float _jumpHeight = 2.f;
    float _jumpDuration = 0.4f;
    float _collectingFromInventoryInterval = 0.1f;
};

}  // namespace qv
