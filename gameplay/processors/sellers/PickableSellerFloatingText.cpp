/*
 * Sells a landed item by paying first and showing afterwards. Sell returns the item to its pool,
 * adds the sell value to the definition's income variable, then asks the animator for a rising
 * number over the seller.
 */
#include "gameplay/processors/sellers/PickableSellerFloatingText.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Reflection.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/economy/FloatingTextResourceAnimator.h"

namespace qv {

void PickableSellerFloatingText::Reflect(TypeBuilder<PickableSellerFloatingText>& b) {
    b.Field("_definition", &PickableSellerFloatingText::_definition);
    b.Field("_saleBurst", &PickableSellerFloatingText::_saleBurst);
}

void PickableSellerFloatingText::Sell(SellerFloatingTextDefinition* definition, Pickable* pickable,
                                      PickableSellerFloatingText* seller) {
    pickable->ReleaseToPool();
    const int32_t amount = pickable->SellValue();
    // The saturating sum keeps a total near the int32_t limit from wrapping round to a negative
    // balance.
    if (IntVariable* income = definition ? definition->IncomeResource() : nullptr)
        income->SetRuntimeValue(math::SaturatingAdd(income->RuntimeValue(), amount));
    FloatingTextResourceAnimator* animator =
        definition ? definition->FloatingTextResourceAnimator() : nullptr;
    // The payment stands above this return, so a missing seller or animator costs only the number.
    if (!seller || !animator) return;
    Camera* camera = seller->MainCamera();
    animator->Play(seller->transform(), camera ? camera->transform() : nullptr, amount);
}

}  // namespace qv
