#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/UIRect.h"

namespace qv {

template <class T>
class TypeBuilder;

enum class RenderMode : uint8_t {
    ScreenSpace,  // drawn over the 3D view; covers the screen
    WorldSpace,   // a flat panel placed in the scene by its transform
};

enum class CanvasScaleMode : uint8_t {
    ConstantPixelSize,    // one canvas unit is one screen pixel
    ScaleWithScreenSize,  // the reference size is scaled to the screen (see MatchWidthOrHeight)
};

// The root of a UI tree. Its children (with RectTransforms) are laid out on the canvas rectangle, which
// is centred on the canvas object. A screen canvas places its own transform over the screen (centre of
// the screen, scaled by ScaleFactor), so world positions below it are screen pixels; a world canvas
// keeps its transform and maps one canvas unit to WorldScale world units.
class Canvas final : public Component {
  public:
    static void Reflect(TypeBuilder<Canvas>& b);
    const char* TypeName() const override { return "Canvas"; }

    RenderMode Mode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    // Canvases draw in increasing sort order (equal orders: the one enabled first draws first).
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }
    Vec2 ReferenceSize() const { return _referenceSize; }
    void SetReferenceSize(Vec2 size);
    CanvasScaleMode ScaleMode() const { return _scaleMode; }
    void SetScaleMode(CanvasScaleMode mode) { _scaleMode = mode; }
    // 0 matches the reference width, 1 the reference height, between blends (logarithmically).
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }
    // World units per canvas unit on a world canvas.
    float WorldScale() const { return _worldScale; }
    void SetWorldScale(float scale) { _worldScale = scale; }
    // Left out of drawing and pointer hits (the game keeps a world canvas from under its HUD); set again
    // every frame by whoever culls.
    bool Culled() const { return _culled; }
    void SetCulled(bool culled) { _culled = culled; }

    // Screen pixels per canvas unit (screen canvases; 1 on world canvases).
    float ScaleFactor() const;
    // Size of the canvas rectangle in canvas units: the screen over ScaleFactor, or the reference size.
    Vec2 Size() const;
    UIRect Rect() const;
    // From canvas-local units to world space (screen pixels with z 0 on a screen canvas).
    Mat4 CanvasToWorld() const;
    // A canvas inside another canvas is only a container of the outer one.
    bool IsNested() const;
    // The outermost canvas at or above t, or null.
    static Canvas* Of(const Transform& t);

    // Places a screen canvas over the screen and keeps its elements' anchored positions.
    void UpdateLayout();

    // Repairs a non-positive reference size or world scale from content, with an error.
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void PlaceOverScreen();

    RenderMode _renderMode = RenderMode::ScreenSpace;
    bool _culled = false;
    int _sortOrder = 0;
    Vec2 _referenceSize{1280.f, 720.f};
    CanvasScaleMode _scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    float _matchWidthOrHeight = 0.5f;
    float _worldScale = 0.01f;
};

}  // namespace qv
