/*
 * Sells a landed item by sending its value to the screen as a flying image. Sell returns the item
 * to its pool, projects the landing point through a camera and hands that screen point and the
 * sell value to the definition's animator. No money is added here.
 */
#include "gameplay/processors/sellers/PickableSellerFloatingImage.h"

#include "engine/core/Reflection.h"
#include "gameplay/economy/FloatingImageResourceAnimator.h"

namespace qv {

void PickableSellerFloatingImage::Reflect(TypeBuilder<PickableSellerFloatingImage>& b) {
    b.Field("_definition", &PickableSellerFloatingImage::_definition);
    b.Field("_saleBurst", &PickableSellerFloatingImage::_saleBurst);
}

void PickableSellerFloatingImage::Sell(SellerFloatingImageDefinition* definition, Pickable* pickable,
                                       PickableSellerFloatingImage* seller) {
    pickable->ReleaseToPool();
    // A null seller falls back to the main camera, and with no camera the image starts at (0, 0,
    // 0), so neither stops the sale.
    Camera* camera = seller ? seller->MainCamera() : Camera::Main();
    const Vec3 landing = pickable->transform()->Position();
    const Vec3 screen = camera ? camera->WorldToScreenPoint(landing) : Vec3(0.f);
    if (FloatingImageResourceAnimator* animator =
            definition ? definition->FloatingImageResourceAnimator() : nullptr)
        animator->Play(screen, pickable->SellValue());
}

}  // namespace qv
