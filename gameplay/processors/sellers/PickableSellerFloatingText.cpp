#include "gameplay/processors/sellers/PickableSellerFloatingText.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/economy/FloatingTextResourceAnimator.h"
#include "gameplay/helpers/TweenHelper.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/processors/sellers/SellerDefinitionChecks.h"
#include "gameplay/processors/sellers/SellerFloatingTextDefinition.h"

namespace qv {

QV_REGISTER_COMPONENT(PickableSellerFloatingText)

void PickableSellerFloatingText::Reflect(TypeBuilder<PickableSellerFloatingText>& b) {
    b.Field("_definition", &PickableSellerFloatingText::_definition);
}

void PickableSellerFloatingText::OnCreate() {
    if (!_definition) Log::Error("PickableSellerFloatingText has no _definition.", this);
    _camera.Reset(Camera::Main());
}

int PickableSellerFloatingText::GetRequiredPickableDefinition(std::span<PickableDefinition*> results) {
    return _definition ? CopyKindsForSale(_definition->PickablesForSale(), results) : 0;
}

float PickableSellerFloatingText::CollectingFromInventoryInterval() const {
    return _definition ? _definition->CollectingFromInventoryInterval() : 1.f;
}

void PickableSellerFloatingText::CollectFromInventory(Pickable* pickable) {
    if (!pickable) return;
    if (!_definition) {
        pickable->ReleaseToPool();
        return;
    }
    TweenHelper::Jump(pickable->transform(), transform()->Position(), _definition->JumpHeight(), 1,
                      _definition->JumpDuration(),
                      [seller = Ref<PickableSellerFloatingText>(this), item = Ref<Pickable>(pickable),
                       definition = _definition] {
                          if (Pickable* p = item.get()) Sell(definition, p, seller.get());
                      });
}

void PickableSellerFloatingText::OnJump(Pickable* pickable) {
    Sell(_definition, pickable, this);
}

void PickableSellerFloatingText::Sell(SellerFloatingTextDefinition* definition, Pickable* pickable,
                                      PickableSellerFloatingText* seller) {
    pickable->ReleaseToPool();
    const int32_t amount = pickable->SellValue();
    if (IntVariable* income = definition ? definition->IncomeResource() : nullptr)
        income->SetRuntimeValue(income->RuntimeValue() + amount);
    FloatingTextResourceAnimator* animator =
        definition ? definition->FloatingTextResourceAnimator() : nullptr;
    if (!seller || !animator) return;
    Camera* camera = seller->MainCamera();
    animator->Play(seller->transform(), camera ? camera->transform() : nullptr, amount);
}

Camera* PickableSellerFloatingText::MainCamera() {
    // The camera may wake after the seller in the same scene load.
    if (!_camera) _camera.Reset(Camera::Main());
    return _camera.get();
}

}  // namespace qv
