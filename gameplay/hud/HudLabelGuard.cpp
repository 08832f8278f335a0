/*
 * Hides world-space texts and canvases while they would lie under the HUD's top band, and texts
 * also while a side or the bottom of the screen cuts them. Each late update works out the band,
 * takes one Projection from the main camera, turns the labels into screen rectangles and sets
 * their culled flags either way, so a label returns once it is clear. Rectangles are in pixels,
 * with y growing upward. Disabling the component clears the flags.
 */
#include "gameplay/hud/HudLabelGuard.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/WorldText.h"

namespace qv {

namespace {
// Average advance of a glyph, in line heights.
constexpr float kGlyphWidth = 0.55f;
// Bottom edge of the top bar's panels, in canvas units from the top: the band's margin below it.
constexpr float kBarBottom = 64.f;

// As Camera::WorldToScreenPoint, with the matrices worked out once.
UIRect Bounds(const std::array<Vec3, 4>& corners, const HudLabelGuard::Projection& p) {
    // Starts inside out, so that the first corner sets both min and max.
    UIRect r{Vec2(1e30f), Vec2(-1e30f)};
    for (const Vec3& c : corners) {
        // One corner behind is enough to give up the whole rectangle: dividing by its w would
        // mirror the point.
        if ((p.view * Vec4(c, 1.f)).z >= 0.f) return UIRect{};  // behind the camera
        const Vec4 clip = p.viewProjection * Vec4(c, 1.f);
        const float w = clip.w != 0.f ? clip.w : math::kEpsilon;
        // Maps -1..1 to pixels: x / w = 0.5 on a screen 800 wide gives (0.5 + 1) x 0.5 x 800 =
        // 600.
        const Vec2 s = (Vec2(clip.x, clip.y) / w + 1.f) * 0.5f * p.screen;
        r.min = glm::min(r.min, s);
        r.max = glm::max(r.max, s);
    }
    return r;
}

bool Overlaps(const UIRect& a, const UIRect& b) {
    // Strict comparisons: rectangles that merely touch do not overlap.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
}  // namespace

void HudLabelGuard::Reflect(TypeBuilder<HudLabelGuard>& b) {
    b.Field("_topBand", &HudLabelGuard::_topBand);
    b.Field("_referenceWidth", &HudLabelGuard::_referenceWidth);
    b.Field("_referenceHeight", &HudLabelGuard::_referenceHeight);
    b.Field("_reachesDown", &HudLabelGuard::_reachesDown);
    b.Field("_edgeMargin", &HudLabelGuard::_edgeMargin);
}

float HudLabelGuard::BandHeight() const {
    // Without a usable reference size the band has no height and begins at the screen's top edge.
    if (_referenceWidth <= 0.f || _referenceHeight <= 0.f) return 0.f;
    const float height = static_cast<float>(Screen::Height());
    const RectTransform* reach = _reachesDown ? _reachesDown->GetComponent<RectTransform>() : nullptr;
    const Canvas* hud = reach ? reach->GetCanvas() : nullptr;
    // The HUD's own scale when there is a HUD element to go by.
    const float scale =
        hud ? hud->ScaleFactor()
            : std::sqrt(static_cast<float>(Screen::Width()) / _referenceWidth * (height / _referenceHeight));
    float band = _topBand * scale;
    if (reach && _reachesDown->ActiveInHierarchy()) {
        const UIRect r = reach->ScreenRect();
        // Keeps the bar's margin below the lower element too. With height 1080, scale 1 and
        // _topBand 80, an element whose bottom is at y = 900 gives 180 + 16 = 196 instead of 80.
        if (!r.Empty()) band = std::max(band, height - r.min.y + (_topBand - kBarBottom) * scale);
    }
    return band;
}

// viewProjection is computed from the member view, so view must stay declared before it.
HudLabelGuard::Projection::Projection(const Camera& c)
    : view(c.ViewMatrix()),
      viewProjection(c.ProjectionMatrix() * view),
      screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())),
      camera(c) {}

UIRect HudLabelGuard::ScreenRectOf(const WorldText& text, const Camera& camera) {
    return ScreenRectOf(text, Projection(camera));
}

UIRect HudLabelGuard::ScreenRectOf(const Canvas& canvas, const Camera& camera) {
    return ScreenRectOf(canvas, Projection(camera));
}

UIRect HudLabelGuard::ScreenRectOf(const WorldText& text, const Projection& projection) {
    const Camera& camera = projection.camera;
    const Transform* t = text.transform();
    const Vec3 scale = t->LossyScale();
    const Transform* view = camera.transform();
    const Vec3 right = text.Billboard() ? view->Right() : t->Right();
    const Vec3 up = text.Billboard() ? view->Up() : t->Up();
    const float height = text.FontSize() * scale.y;
    // An estimate from the text's length, taken as one line: 10 characters at font size 1 and
    // scale 1 are 5.5 wide and 1 high, centred on the position.
    const float width = kGlyphWidth * text.FontSize() * scale.x * static_cast<float>(text.Text().size());
    const Vec3 p = t->Position();
    const Vec3 w = right * (0.5f * width), h = up * (0.5f * height);
    return Bounds({p - w - h, p + w - h, p + w + h, p - w + h}, projection);
}

UIRect HudLabelGuard::ScreenRectOf(const Canvas& canvas, const Projection& projection) {
    const UIRect local = canvas.Rect();
    const Mat4 toWorld = canvas.CanvasToWorld();
    std::array<Vec3, 4> corners;
    const Vec2 at[4] = {local.min, Vec2(local.max.x, local.min.y), local.max, Vec2(local.min.x, local.max.y)};
    // The canvas lies in its local plane z = 0; a turned canvas gets the upright rectangle around
    // its projected corners.
    for (int i = 0; i < 4; ++i) corners[static_cast<size_t>(i)] = Vec3(toWorld * Vec4(at[i], 0.f, 1.f));
    return Bounds(corners, projection);
}

void HudLabelGuard::OnDisable() {
    Release();
}

// A disabled component no longer updates the flags, so labels it hid last would stay hidden.
// Clearing them all needs no record of which were set.
void HudLabelGuard::Release() {
    auto* ui = Engine::Instance().FindService<UIEventSystem>();
    if (!ui) return;
    for (WorldText* text : ui->WorldTexts()) text->SetCulled(false);
    for (Canvas* canvas : ui->Canvases()) canvas->SetCulled(false);
}

void HudLabelGuard::OnLateUpdate() {
    const Camera* camera = Camera::Main();
    auto* ui = Engine::Instance().FindService<UIEventSystem>();
    if (!camera || !ui) return;
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    const UIRect band{Vec2(-1e30f, height - BandHeight()), Vec2(1e30f, 1e30f)};
    const UIRect inside{Vec2(_edgeMargin), Vec2(width - _edgeMargin, height - _edgeMargin)};
    const Projection projection(*camera);
    for (WorldText* text : ui->WorldTexts()) {
        const UIRect r = ScreenRectOf(*text, projection);
        // The top edge is not tested here, since the band reaches up past it. With width 1000 and
        // margin 10, a text ending at x = 995 counts as cut.
        const bool cut = r.min.x < inside.min.x || r.max.x > inside.max.x || r.min.y < inside.min.y;
        text->SetCulled(!r.Empty() && (Overlaps(r, band) || cut));
    }
    for (Canvas* canvas : ui->Canvases()) {
        if (canvas->Mode() != RenderMode::WorldSpace || canvas->IsNested()) continue;
        const UIRect r = ScreenRectOf(*canvas, projection);
        // Canvases give way to the band only; one cut by a side of the screen stays shown.
        canvas->SetCulled(!r.Empty() && Overlaps(r, band));
    }
}

}  // namespace qv
