#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/AnchorPreset.h"
#include "engine/ui/UIRect.h"

namespace qv {

template <class T>
class TypeBuilder;

class Canvas;

// Layout of a UI element on its parent's rectangle. The element's pivot sits at its transform's local
// position, which is the anchored position plus the anchor's reference point on the parent rectangle;
// the anchored position is applied when the component is created, and from then on the transform is
// the truth (tweens and code may move it), except that the layout pass shifts it when the parent's
// rectangle changes, so that the anchored position stays. On a screen canvas the world position of
// an element is its screen position in pixels.
class RectTransform final : public Component {
  public:
    static void Reflect(TypeBuilder<RectTransform>& b);
    const char* TypeName() const override { return "RectTransform"; }

    // Sets the anchors of a preset; the anchored position and size delta stay.
    void SetAnchorPreset(AnchorPreset preset);
    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchors(Vec2 min, Vec2 max);
    // Fractions of the element's own rectangle: (0, 0) bottom-left, (0.5, 0.5) centre.
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 pivot);
    // The size beyond what the anchors give: the size itself for point anchors.
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 delta) { _sizeDelta = delta; }
    // Sets the size delta so that the rectangle has this size on the current parent.
    void SetSize(Vec2 size);
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);

    // The rectangle in the element's local space (canvas units), around the pivot.
    UIRect Rect() const;
    Vec2 Size() const { return Rect().Size(); }
    // Bounding box in screen pixels; empty when the element is not on a screen canvas.
    UIRect ScreenRect() const;
    // Corners in world space (screen pixels with z 0 on screen canvases): bottom-left, top-left,
    // top-right, bottom-right.
    std::array<Vec3, 4> WorldCorners() const;
    // The nearest canvas at or above this element; null when there is none.
    Canvas* GetCanvas() const;

    // Keeps the anchored position when the parent's rectangle has changed since the last pass.
    void UpdateLayout();

    void OnCreate() override;

    // Rectangles of any object of a UI tree: a canvas's rectangle, a RectTransform's, or a point.
    static UIRect LocalRectOf(const Transform& t);
    // From the element's local space to its canvas's world space (screen pixels on screen canvases).
    static Mat4 ElementToWorld(const Transform& t);
    // Bounding box in screen pixels of a local rectangle of t; empty when t is not on a screen canvas.
    static UIRect ScreenRectOf(const Transform& t, const UIRect& local);

  private:
    Vec2 AnchorReference() const;

    AnchorPreset _anchor = AnchorPreset::Custom;
    Vec2 _anchorMin{0.5f};
    Vec2 _anchorMax{0.5f};
    Vec2 _pivot{0.5f};
    Vec2 _sizeDelta{100.f, 100.f};
    Vec2 _anchoredPosition{0.f};  // as authored; read AnchoredPosition() for the current one
    Vec2 _lastReference{0.f};
    bool _placed = false;
};

}  // namespace qv
