#pragma once
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "gameplay/interactables/IInventoryCollector.h"

namespace qv {

class Camera;
class SellerFloatingTextDefinition;
template <class T>
class TypeBuilder;

// A building that turns every item brought to it into money: the item jumps in, goes back to its
// pool on landing, and its sell value is paid at once and shown as a number rising from the building.
class PickableSellerFloatingText : public Component, public IInventoryCollector {
  public:
    const char* TypeName() const override { return "PickableSellerFloatingText"; }
    void OnCreate() override;

    // Every kind for sale, in order; a seller is never full.
    int GetRequiredPickableDefinition(std::span<PickableDefinition*> results) override;
    void CollectFromInventory(Pickable* pickable) override;
    float CollectingFromInventoryInterval() const override;
    // The landing: back to the pool, paid, shown.
    void OnJump(Pickable* pickable);

    SellerFloatingTextDefinition* Definition() const { return _definition; }
    void SetDefinition(SellerFloatingTextDefinition* definition) { _definition = definition; }

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<PickableSellerFloatingText>& b);
    Camera* MainCamera();
    // An item that lands after its seller went is still paid for, without the number.
    static void Sell(SellerFloatingTextDefinition* definition, Pickable* pickable,
                     PickableSellerFloatingText* seller);

    SellerFloatingTextDefinition* _definition = nullptr;
    Ref<Camera> _camera;
};

}  // namespace qv
