#pragma once
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "gameplay/interactables/IInventoryCollector.h"

namespace qv {

class Camera;
class SellerFloatingImageDefinition;
template <class T>
class TypeBuilder;

// A building that turns every item brought to it into money: the item jumps in and goes back to its
// pool on landing, and its sell value flies as an image from the landing point to the money counter,
// which is credited when the image arrives.
class PickableSellerFloatingImage : public Component, public IInventoryCollector {
  public:
    const char* TypeName() const override { return "PickableSellerFloatingImage"; }
    void OnCreate() override;

    // Every kind for sale, in order; a seller is never full.
    int GetRequiredPickableDefinition(std::span<PickableDefinition*> results) override;
    void CollectFromInventory(Pickable* pickable) override;
    float CollectingFromInventoryInterval() const override;
    // The landing: back to the pool, and the gain on its way to the counter.
    void OnJump(Pickable* pickable);

    SellerFloatingImageDefinition* Definition() const { return _definition; }
    void SetDefinition(SellerFloatingImageDefinition* definition) { _definition = definition; }

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<PickableSellerFloatingImage>& b);
    // An item that lands after its seller went is still paid for.
    static void Sell(SellerFloatingImageDefinition* definition, Pickable* pickable, Camera* camera);
    Camera* MainCamera();

    SellerFloatingImageDefinition* _definition = nullptr;
    Ref<Camera> _camera;
};

}  // namespace qv
