/*
 * Binds the seller's settings to reflection by name and checks them when the asset is enabled.
 */
#include "gameplay/processors/sellers/SellerFloatingImageDefinition.h"

#include "engine/core/Reflection.h"
#include "gameplay/economy/FloatingImageResourceAnimator.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "gameplay/processors/sellers/SellerDefinitionChecks.h"

namespace qv {

void SellerFloatingImageDefinition::Reflect(TypeBuilder<SellerFloatingImageDefinition>& b) {
    b.Field("_pickablesForSale", &SellerFloatingImageDefinition::_pickablesForSale);
    b.Field("_floatingImageResourceAnimator", &SellerFloatingImageDefinition::_floatingImageResourceAnimator);
    b.Field("_jumpHeight", &SellerFloatingImageDefinition::_jumpHeight);
    b.Field("_jumpDuration", &SellerFloatingImageDefinition::_jumpDuration);
    b.Field("_collectingFromInventoryInterval",
            &SellerFloatingImageDefinition::_collectingFromInventoryInterval);
}

void SellerFloatingImageDefinition::OnEnable() {
    // The three numbers are passed by reference, so a repair overwrites the fields themselves. The
    // list is only measured: kinds beyond the limit are logged but stay in it.
    CheckSellerDefinition(*this, _jumpHeight, _jumpDuration, _collectingFromInventoryInterval,
                          _pickablesForSale);
    // A missing animator is only logged. Items are still taken, but Sell then has nothing to pass
    // their value to, so they bring no money.
    if (!_floatingImageResourceAnimator)
        Log::Error("SellerFloatingImageDefinition has no FloatingImageResourceAnimator.", this);
}

}  // namespace qv
