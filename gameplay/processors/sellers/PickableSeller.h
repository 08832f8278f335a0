#pragma once
#include <span>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "gameplay/helpers/TweenHelper.h"
#include "gameplay/interactables/IInventoryCollector.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/processors/sellers/SellerDefinitionChecks.h"
#include "gameplay/tweenfeedbacks/ModelBurst.h"

namespace qv {

// What both sellers share: the kinds for sale, the collecting interval, and the item's jump into the
// building, whose landing `Seller::Sell(definition, item, seller)` turns into money. An item that lands
// after its seller went is still sold (the seller passed is then null).
template <class Seller, class TDefinition>
class PickableSeller : public Component, public IInventoryCollector {
  public:
    void OnCreate() override {
        if (!_definition) Log::Error(std::string(TypeName()) + " has no _definition.", this);
        _camera.Reset(Camera::Main());
    }

    // Every kind for sale, in order; a seller is never full.
    int GetRequiredPickableDefinition(std::span<PickableDefinition*> results) override {
        return _definition ? CopyKindsForSale(_definition->PickablesForSale(), results) : 0;
    }
    float CollectingFromInventoryInterval() const override {
        return _definition ? _definition->CollectingFromInventoryInterval() : 1.f;
    }
    void CollectFromInventory(Pickable* pickable) override {
        if (!pickable) return;
        if (!_definition) {
            pickable->ReleaseToPool();
            return;
        }
        TweenHelper::Jump(
            pickable->transform(), transform()->Position(), _definition->JumpHeight(), 1,
            _definition->JumpDuration(),
            [seller = Ref<Seller>(Self()), item = Ref<Pickable>(pickable), definition = _definition] {
                if (Pickable* p = item.get()) Seller::Sell(definition, p, seller.get());
                if (Seller* s = seller.get()) s->PlaySaleBurst();
            });
    }
    // The landing of an item.
    void OnJump(Pickable* pickable) {
        Seller::Sell(_definition, pickable, Self());
        PlaySaleBurst();
    }
    // Coins thrown up at the counter, when the seller has a burst for it.
    void PlaySaleBurst() {
        if (ModelBurst* burst = _saleBurst.get()) burst->Play();
    }

    TDefinition* Definition() const { return _definition; }
    void SetDefinition(TDefinition* definition) { _definition = definition; }

    Camera* MainCamera() {
        // The camera may wake after the seller in the same scene load.
        if (!_camera) _camera.Reset(Camera::Main());
        return _camera.get();
    }

  protected:
    Seller* Self() { return static_cast<Seller*>(this); }

    TDefinition* _definition = nullptr;
    Ref<ModelBurst> _saleBurst;
    Ref<Camera> _camera;
};

}  // namespace qv
