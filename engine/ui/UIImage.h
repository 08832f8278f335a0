#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/UIElement.h"

namespace qv {

template <class T>
class TypeBuilder;

struct UITexture;

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };
// Where a fill starts: Left/Right for horizontal fills, Bottom/Top for vertical ones, and for radial
// fills the side of the rectangle where the sweep starts.
enum class FillOrigin : uint8_t { Bottom, Right, Top, Left };

// A picture or a plain colour in the element's rectangle, optionally shown only in part (a progress
// bar, a radial timer). The picture is a content path or pixels made at run time; neither: plain colour.
class UIImage final : public UIElement {
  public:
    static void Reflect(TypeBuilder<UIImage>& b);
    const char* TypeName() const override { return "UIImage"; }
    UIElementKind Kind() const override { return UIElementKind::Image; }

    // Content path of the picture ("ui/coin.png"), empty for none.
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string path);
    // Run-time pixels; shown instead of the sprite path while set.
    const std::shared_ptr<const UITexture>& Texture() const { return _texture; }
    void SetTexture(std::shared_ptr<const UITexture> texture) { _texture = std::move(texture); }
    // Removes both the path and the pixels: the image shows its plain colour.
    void ClearSprite();
    bool HasPicture() const { return _texture || !_sprite.empty(); }

    FillMethod Fill() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    FillOrigin Origin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { _fillOrigin = origin; }
    // Shown share, 0 to 1 (clamped); ignored when the fill method is None.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    // The part of a horizontal or vertical fill that shows, in local space (the whole rect otherwise).
    UIRect FilledLocalRect() const;
    // Whether run-time pixels keep their width to height in the rectangle: the largest such rectangle,
    // centred (a banner keeps its shape in any slot).
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }
    // Where the picture is drawn, in local space.
    UIRect PictureLocalRect() const;

    // Repairs a fill amount outside 0 to 1 from content, with an error.
    void OnCreate() override;

  private:
    std::string _sprite;
    std::shared_ptr<const UITexture> _texture;
    FillMethod _fillMethod = FillMethod::None;
    FillOrigin _fillOrigin = FillOrigin::Left;
    float _fillAmount = 1.f;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
};

}  // namespace qv
