/*
 * Binds the settings of a seller that pays on landing to reflection, and checks them when the
 * asset is enabled.
 */
#include "gameplay/processors/sellers/SellerFloatingTextDefinition.h"

#include "engine/core/Reflection.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/economy/FloatingTextResourceAnimator.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "gameplay/processors/sellers/SellerDefinitionChecks.h"

namespace qv {

void SellerFloatingTextDefinition::Reflect(TypeBuilder<SellerFloatingTextDefinition>& b) {
    b.Field("_incomeResource", &SellerFloatingTextDefinition::_incomeResource);
    b.Field("_pickablesForSale", &SellerFloatingTextDefinition::_pickablesForSale);
    b.Field("_floatingTextResourceAnimator", &SellerFloatingTextDefinition::_floatingTextResourceAnimator);
    b.Field("_jumpHeight", &SellerFloatingTextDefinition::_jumpHeight);
    b.Field("_jumpDuration", &SellerFloatingTextDefinition::_jumpDuration);
    b.Field("_collectingFromInventoryInterval",
            &SellerFloatingTextDefinition::_collectingFromInventoryInterval);
}

void SellerFloatingTextDefinition::OnEnable() {
    // Repairs happen in place. A _jumpDuration of 0, for example, is out of range because the
    // minimum is 0.01.
    CheckSellerDefinition(*this, _jumpHeight, _jumpDuration, _collectingFromInventoryInterval,
                          _pickablesForSale);
    // Without it Sell still pools the item and can show the number, but no total grows. A missing
    // animator is not reported here; payment does not need one.
    if (!_incomeResource) Log::Error("SellerFloatingTextDefinition has no IncomeResource to pay into.", this);
}

}  // namespace qv
