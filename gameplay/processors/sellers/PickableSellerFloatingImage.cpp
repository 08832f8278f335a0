#include "gameplay/processors/sellers/PickableSellerFloatingImage.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "gameplay/economy/FloatingImageResourceAnimator.h"
#include "gameplay/helpers/TweenHelper.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/processors/sellers/SellerDefinitionChecks.h"
#include "gameplay/processors/sellers/SellerFloatingImageDefinition.h"

namespace qv {

QV_REGISTER_COMPONENT(PickableSellerFloatingImage)

void PickableSellerFloatingImage::Reflect(TypeBuilder<PickableSellerFloatingImage>& b) {
    b.Field("_definition", &PickableSellerFloatingImage::_definition);
}

void PickableSellerFloatingImage::OnCreate() {
    if (!_definition) Log::Error("PickableSellerFloatingImage has no _definition.", this);
    _camera.Reset(Camera::Main());
}

int PickableSellerFloatingImage::GetRequiredPickableDefinition(std::span<PickableDefinition*> results) {
    return _definition ? CopyKindsForSale(_definition->PickablesForSale(), results) : 0;
}

float PickableSellerFloatingImage::CollectingFromInventoryInterval() const {
    return _definition ? _definition->CollectingFromInventoryInterval() : 1.f;
}

void PickableSellerFloatingImage::CollectFromInventory(Pickable* pickable) {
    if (!pickable) return;
    if (!_definition) {
        pickable->ReleaseToPool();
        return;
    }
    TweenHelper::Jump(pickable->transform(), transform()->Position(), _definition->JumpHeight(), 1,
                      _definition->JumpDuration(),
                      [seller = Ref<PickableSellerFloatingImage>(this), item = Ref<Pickable>(pickable),
                       definition = _definition] {
                          Pickable* p = item.get();
                          if (!p) return;
                          PickableSellerFloatingImage* s = seller.get();
                          Sell(definition, p, s ? s->MainCamera() : Camera::Main());
                      });
}

void PickableSellerFloatingImage::OnJump(Pickable* pickable) {
    Sell(_definition, pickable, MainCamera());
}

void PickableSellerFloatingImage::Sell(SellerFloatingImageDefinition* definition, Pickable* pickable,
                                       Camera* camera) {
    pickable->ReleaseToPool();
    const Vec3 landing = pickable->transform()->Position();
    const Vec3 screen = camera ? camera->WorldToScreenPoint(landing) : Vec3(0.f);
    if (FloatingImageResourceAnimator* animator =
            definition ? definition->FloatingImageResourceAnimator() : nullptr)
        animator->Play(screen, pickable->SellValue());
}

Camera* PickableSellerFloatingImage::MainCamera() {
    // The camera may wake after the seller in the same scene load.
    if (!_camera) _camera.Reset(Camera::Main());
    return _camera.get();
}

}  // namespace qv
