/*
 * Keeps a number within a range and maps it to and from a position along the track. The value
 * setters, range setters and pointer input all end in Apply, which cleans the value, stores it,
 * moves the optional fill and handle rectangles and then raises ValueChanged. Geometry is written
 * once for both axes: Axis picks the component, and Reversed says whether the value grows towards
 * that axis's minimum.
 */
#include "engine/ui/UISlider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace qv {

void UISlider::Reflect(TypeBuilder<UISlider>& b) {
    b.Base<UISelectable>();
    b.Field("_minValue", &UISlider::_minValue);
    b.Field("_maxValue", &UISlider::_maxValue);
    b.Field("_value", &UISlider::_value);
    b.Field("_wholeNumbers", &UISlider::_wholeNumbers);
    b.Field("_direction", &UISlider::_direction);
    b.Field("_fillColor", &UISlider::_fillColor);
    b.Field("_handleColor", &UISlider::_handleColor);
    b.Field("_fillRect", &UISlider::_fillRect);
    b.Field("_handleRect", &UISlider::_handleRect);
    b.Method<&UISlider::SetValue>("SetValue");
}

void UISlider::SetMinValue(float value) {
    _minValue = _wholeNumbers ? std::round(value) : value;
    // Reapplied because the new bound may push the value: raising the minimum to 2 turns a value
    // of 1 into 2 and notifies.
    Apply(_value, true);
}

void UISlider::SetMaxValue(float value) {
    _maxValue = _wholeNumbers ? std::round(value) : value;
    Apply(_value, true);
}

void UISlider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    if (whole) {
        _minValue = std::round(_minValue);
        _maxValue = std::round(_maxValue);
    }
    Apply(_value, true);
}

float UISlider::Clean(float value) const {
    // The ends may be given in either order, while std::clamp requires low <= high.
    const float lo = std::min(_minValue, _maxValue);
    const float hi = std::max(_minValue, _maxValue);
    // NaN would pass through the clamp and, never equal to itself, count as a change each time.
    if (std::isnan(value)) value = lo;
    value = std::clamp(value, lo, hi);
    return _wholeNumbers ? std::round(value) : value;
}

void UISlider::Apply(float value, bool notify) {
    value = Clean(value);
    const bool changed = value != _value;
    _value = value;
    // Moved before the event so listeners find the rectangles already matching the value.
    UpdateVisuals();
    if (changed && notify) ValueChanged.Raise(_value);
}

void UISlider::SetValue(float value) {
    Apply(value, true);
}

void UISlider::SetValueWithoutNotify(float value) {
    Apply(value, false);
}

float UISlider::NormalizedValue() const {
    const float range = _maxValue - _minValue;
    // An empty range gives 0 instead of dividing by zero. Inverted ranges work too: from 10 to 0,
    // a value of 7 gives 0.3.
    return range == 0 ? 0.f : std::clamp((_value - _minValue) / range, 0.f, 1.f);
}

void UISlider::SetNormalizedValue(float t) {
    SetValue(_minValue + (_maxValue - _minValue) * std::clamp(t, 0.f, 1.f));
}

void UISlider::SetFillRect(RectTransform* rect) {
    _fillRect.Reset(rect);
    UpdateVisuals();
}

void UISlider::SetHandleRect(RectTransform* rect) {
    _handleRect.Reset(rect);
    UpdateVisuals();
}

bool UISlider::Reversed() const {
    return _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
}

int UISlider::Axis() const {
    return _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft ? 0 : 1;
}

UIRect UISlider::FilledLocalRect() const {
    UIRect r = LocalRect();
    const int a = Axis();
    const float length = (r.max[a] - r.min[a]) * NormalizedValue();
    if (Reversed()) {
        // On a track from 0 to 200 at 0.25, the reversed fill covers 150..200.
        r.min[a] = r.max[a] - length;
    } else {
        r.max[a] = r.min[a] + length;
    }
    return r;
}

Vec2 UISlider::HandleLocalPosition() const {
    const UIRect r = LocalRect();
    const UIRect filled = FilledLocalRect();
    Vec2 p = r.Center();
    const int a = Axis();
    // The handle sits at the moving edge of the fill, centred across the track.
    p[a] = Reversed() ? filled.min[a] : filled.max[a];
    return p;
}

void UISlider::UpdateVisuals() {
    const int a = Axis();
    const float t = NormalizedValue();
    if (RectTransform* fill = _fillRect.get()) {
        // Full-stretch anchors; only one end along the axis changes. At t = 0.3 the fill spans
        // 0..0.3, or 0.7..1 when reversed.
        Vec2 min(0.f), max(1.f);
        (Reversed() ? min[a] : max[a]) = Reversed() ? 1.f - t : t;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = _handleRect.get()) {
        Vec2 min(0.f), max(1.f);
        // Both anchors meet at one point along the axis, while across it they still span the
        // parent.
        min[a] = max[a] = Reversed() ? 1.f - t : t;
        handle->SetAnchors(min, max);
    }
}

void UISlider::SetFromScreen(Vec2 screen) {
    const UIRect r = ScreenRect();
    const int a = Axis();
    const float length = r.max[a] - r.min[a];
    if (length <= 0) return;
    // Dragging past an end pins to that end. On a track from 100 to 300, a press at 150 gives
    // 0.25, or 0.75 when reversed.
    const float t = std::clamp((screen[a] - r.min[a]) / length, 0.f, 1.f);
    SetNormalizedValue(Reversed() ? 1.f - t : t);
}

void UISlider::OnPointerDown(Vec2 screen) {
    SetFromScreen(screen);
}

void UISlider::OnDrag(Vec2 screen) {
    SetFromScreen(screen);
}

void UISlider::OnEnable() {
    // Brings loaded values into range and lines up the rectangles without telling listeners.
    Apply(_value, false);
}

}  // namespace qv
