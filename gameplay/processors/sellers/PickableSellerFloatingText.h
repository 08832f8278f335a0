#pragma once
#include "gameplay/processors/sellers/PickableSeller.h"
#include "gameplay/processors/sellers/SellerFloatingTextDefinition.h"

namespace qv {

template <class T>
class TypeBuilder;

// A building that turns every item brought to it into money: the item jumps in, goes back to its
// pool on landing, and its sell value is paid at once and shown as a number rising from the building.
class PickableSellerFloatingText
    : public PickableSeller<PickableSellerFloatingText, SellerFloatingTextDefinition> {
  public:
    const char* TypeName() const override { return "PickableSellerFloatingText"; }

    // The landing: back to the pool, paid, shown (without the number once the seller is gone).
    static void Sell(SellerFloatingTextDefinition* definition, Pickable* pickable,
                     PickableSellerFloatingText* seller);

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<PickableSellerFloatingText>& b);
};

}  // namespace qv
