#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/UIRect.h"

namespace qv {

template <class T>
class TypeBuilder;

class Canvas;
class RectTransform;

// What a draw pass finds on an element; the renderer casts to the matching class.
enum class UIElementKind : uint8_t { Image, Text, Slider, InputField, Button };

// Base of every UI element below a canvas: colour, whether the pointer can hit it, and the geometry
// and opacity read by the renderer. Elements of inactive objects are neither drawn nor hit.
class UIElement : public Component {
  public:
    static void Reflect(TypeBuilder<UIElement>& b);
    virtual UIElementKind Kind() const = 0;
    // Whether the element draws anything itself (a button draws through its image).
    virtual bool Draws() const { return true; }

    Vec4 Color() const { return _color; }
    void SetColor(Vec4 color) { _color = color; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    RectTransform* Rect() const;
    Canvas* GetCanvas() const;
    // The element's rectangle in its local space, and its bounding box in screen pixels (empty when
    // the element is not on a screen canvas).
    UIRect LocalRect() const;
    UIRect ScreenRect() const;
    // Product of the alphas of the canvas groups from here up to the canvas.
    float GroupAlpha() const;
    // The colour to draw with: tinted when its object's button is pressed or not interactable, alpha
    // multiplied by the group alpha (pass the draw item's, or leave it to be computed).
    Vec4 DrawColor(float groupAlpha = -1.f) const;

  protected:
    UIElement() = default;
    Vec4 _color{1.f};
    bool _raycastTarget = true;
};

}  // namespace qv
