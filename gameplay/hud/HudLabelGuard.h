#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/UIRect.h"

namespace qv {

class Camera;
class Canvas;
class WorldText;
template <class T>
class TypeBuilder;

// Keeps the world's labels from under the HUD: every frame, a world text or world canvas (a price tag's
// sign, a recipe board) that would show in the top bar's band is left out of the drawing, and so is a
// world text that the screen's edges would cut. Everything else of the HUD sits in that band, so
// nothing the world shows is hidden behind a panel.
class HudLabelGuard : public Component {
  public:
    const char* TypeName() const override { return "HudLabelGuard"; }

    // The band at the top of the screen, in pixels of this screen: the top bar, or down to the bottom of
    // _reachesDown while that shows (the goal line on a second row of a narrow screen).
    float BandHeight() const;
    // The screen rectangle a world text covers, as seen by the camera; empty when it is behind it.
    static UIRect ScreenRectOf(const WorldText& text, const Camera& camera);
    static UIRect ScreenRectOf(const Canvas& canvas, const Camera& camera);

    void SetTopBand(float referencePixels) { _topBand = referencePixels; }
    void SetReachesDown(GameObject* element) { _reachesDown = element; }

    // The camera's view and projection, worked out once for every label of a frame.
    struct Projection {
        explicit Projection(const Camera& camera);
        Mat4 view;
        Mat4 viewProjection;
        Vec2 screen;
        const Camera& camera;
    };
    static UIRect ScreenRectOf(const WorldText& text, const Projection& projection);
    static UIRect ScreenRectOf(const Canvas& canvas, const Projection& projection);

    void OnDisable() override;
    void OnLateUpdate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<HudLabelGuard>& b);
    void Release();

    // Height of the top bar's band in units of the HUD's canvases, which scale a _referenceWidth x
    // _referenceHeight screen to this one by the mean of the two ratios.
    float _topBand = 76.f;
    float _referenceWidth = 1280.f;
    float _referenceHeight = 720.f;
    GameObject* _reachesDown = nullptr;
    // A world text closer than this to a screen edge counts as cut.
    float _edgeMargin = 4.f;
};

}  // namespace qv
