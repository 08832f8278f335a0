#pragma once
#include "gameplay/processors/sellers/PickableSeller.h"
#include "gameplay/processors/sellers/SellerFloatingImageDefinition.h"

namespace qv {

template <class T>
class TypeBuilder;

// A building that turns every item brought to it into money: the item jumps in and goes back to its
// pool on landing, and its sell value flies as an image from the landing point to the money counter,
// which is credited when the image arrives.
class PickableSellerFloatingImage
    : public PickableSeller<PickableSellerFloatingImage, SellerFloatingImageDefinition> {
  public:
    const char* TypeName() const override { return "PickableSellerFloatingImage"; }

    // The landing: back to the pool, and the gain on its way to the counter.
    static void Sell(SellerFloatingImageDefinition* definition, Pickable* pickable,
                     PickableSellerFloatingImage* seller);

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<PickableSellerFloatingImage>& b);
};

}  // namespace qv
