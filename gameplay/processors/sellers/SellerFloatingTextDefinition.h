#pragma once
#include <vector>

#include "engine/core/DefinitionAsset.h"

namespace qv {

class FloatingTextResourceAnimator;
class IntVariable;
class PickableDefinition;
template <class T>
class TypeBuilder;

// A seller that pays when an item lands and shows the gain as a rising number.
// Asset menu: "QuorviaEngine/Processors/Sellers/SellerFloatingTextDefinition".
class SellerFloatingTextDefinition : public DefinitionAsset {
  public:
    // The money value that sales increase.
    IntVariable* IncomeResource() const { return _incomeResource; }
    // The kinds accepted, in the order they are sold; at most ten are asked for.
    const std::vector<PickableDefinition*>& PickablesForSale() const { return _pickablesForSale; }
    qv::FloatingTextResourceAnimator* FloatingTextResourceAnimator() const {
        return _floatingTextResourceAnimator;
    }
    float JumpHeight() const { return _jumpHeight; }
    float JumpDuration() const { return _jumpDuration; }
    float CollectingFromInventoryInterval() const { return _collectingFromInventoryInterval; }

    // Repairs values outside the editor's ranges and reports a list longer than a zone can ask for.
    void OnEnable() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<SellerFloatingTextDefinition>& b);

    IntVariable* _incomeResource = nullptr;
    std::vector<PickableDefinition*> _pickablesForSale;
    qv::FloatingTextResourceAnimator* _floatingTextResourceAnimator = nullptr;
    float _jumpHeight = 2.f;
    float _jumpDuration = 0.4f;
    float _collectingFromInventoryInterval = 0.1f;
};

}  // namespace qv
