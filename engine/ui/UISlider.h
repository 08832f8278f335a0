#pragma once
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/UISelectable.h"

namespace qv {

template <class T>
class TypeBuilder;

class RectTransform;

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between a minimum and a maximum, shown as a filled track with a handle and set by pressing
// and dragging along it. The slider draws its track itself (colour: the track; FillColor: the filled
// part); when it is given a fill or handle rectangle it drives their anchors instead, so artwork can
// be used.
class UISlider final : public UISelectable {
  public:
    static void Reflect(TypeBuilder<UISlider>& b);
    const char* TypeName() const override { return "UISlider"; }
    UIElementKind Kind() const override { return UIElementKind::Slider; }

    Event<float> ValueChanged;

    float MinValue() const { return _minValue; }
    void SetMinValue(float value);
    float MaxValue() const { return _maxValue; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);
    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection direction) { _direction = direction; }

    float Value() const { return _value; }
    // Clamped to the range (and rounded for whole numbers); raises ValueChanged when it changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at the minimum, 1 at the maximum.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    Vec4 FillColor() const { return _fillColor; }
    void SetFillColor(Vec4 color) { _fillColor = color; }
    Vec4 HandleColor() const { return _handleColor; }
    void SetHandleColor(Vec4 color) { _handleColor = color; }
    RectTransform* FillRect() const { return _fillRect.get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return _handleRect.get(); }
    void SetHandleRect(RectTransform* rect);

    // The filled part of the track in local space, and the handle's centre in local space.
    UIRect FilledLocalRect() const;
    Vec2 HandleLocalPosition() const;

    void OnPointerDown(Vec2 screen) override;
    void OnDrag(Vec2 screen) override;
    void OnEnable() override;

  private:
    float Clean(float value) const;
    void Apply(float value, bool notify);
    void UpdateVisuals();
    void SetFromScreen(Vec2 screen);
    bool Reversed() const;
    int Axis() const;

    float _minValue = 0.f;
    float _maxValue = 1.f;
    float _value = 0.f;
    bool _wholeNumbers = false;
    SliderDirection _direction = SliderDirection::LeftToRight;
    Vec4 _fillColor{0.35f, 0.75f, 0.35f, 1.f};
    Vec4 _handleColor{1.f};
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
};

}  // namespace qv
