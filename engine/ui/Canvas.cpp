/*
 * Sizes and places the root rectangle of a UI tree, over the screen or as a panel in the scene.
 * ScaleFactor turns the screen size into pixels per canvas unit; Size, CanvasToWorld and
 * PlaceOverScreen build on it, so they agree for the same screen. Enabling a canvas places it and
 * adds it to UIEventSystem, and UpdateLayout places it again before walking down its children.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/ui/ConfigNumber.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"

namespace qv {

void Canvas::Reflect(TypeBuilder<Canvas>& b) {
    b.Field("_renderMode", &Canvas::_renderMode);
    b.Field("_sortOrder", &Canvas::_sortOrder);
    b.Field("_referenceSize", &Canvas::_referenceSize);
    b.Field("_scaleMode", &Canvas::_scaleMode);
    b.Field("_matchWidthOrHeight", &Canvas::_matchWidthOrHeight);
    b.Field("_worldScale", &Canvas::_worldScale);
}

namespace {
Vec2 ScreenSize() {
    return Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}
}  // namespace

void Canvas::SetRenderMode(RenderMode mode) {
    _renderMode = mode;
    if (IsActiveAndEnabled()) PlaceOverScreen();
}

void Canvas::SetReferenceSize(Vec2 size) {
    // ScaleFactor divides by both sides, so a size with a zero, negative or NaN side is dropped
    // whole and the old one stays.
    if (size.x > 0 && size.y > 0) _referenceSize = size;
}

float Canvas::ScaleFactor() const {
    if (_renderMode == RenderMode::WorldSpace || _scaleMode == CanvasScaleMode::ConstantPixelSize) return 1.f;
    const Vec2 screen = ScreenSize();
    // A screen held upright with a layout made lying down: the layout turned fits inside it (its short
    // side across the screen's), so what sits at its edges stays on the screen.
    if (screen.y > screen.x && _referenceSize.x > _referenceSize.y)
        return std::min(screen.x / _referenceSize.y, screen.y / _referenceSize.x);
    const float logW = std::log2(screen.x / _referenceSize.x);
    const float logH = std::log2(screen.y / _referenceSize.y);
    // Blending the logarithms gives a geometric mean: 1280 x 720 on a 2560 x 720 screen has ratios
    // 2 and 1, and a match of 0.5 gives 2^0.5, about 1.41, not 1.5.
    return std::exp2(logW + (logH - logW) * std::clamp(_matchWidthOrHeight, 0.f, 1.f));
}

Vec2 Canvas::Size() const {
    if (_renderMode == RenderMode::WorldSpace) return _referenceSize;
    // This need not equal the reference size: an upright 720 x 1280 screen with a 1280 x 720
    // reference has factor 1, so the canvas is 720 x 1280 units.
    return ScreenSize() / ScaleFactor();
}

UIRect Canvas::Rect() const {
    const Vec2 half = 0.5f * Size();
    return {-half, half};
}

Mat4 Canvas::CanvasToWorld() const {
    if (_renderMode == RenderMode::WorldSpace)
        return glm::scale(transform()->LocalToWorldMatrix(), Vec3(_worldScale));
    const float s = ScaleFactor();
    // The scale applies before the move: at 1920 x 1080 with factor 1.5, the corner (-640, -360)
    // becomes (-960, -540), then (0, 0).
    return glm::scale(glm::translate(Mat4(1.f), Vec3(0.5f * ScreenSize(), 0.f)), Vec3(s));
}

bool Canvas::IsNested() const {
    for (const Transform* t = transform()->Parent(); t; t = t->Parent())
        if (t->gameObject()->GetComponent<Canvas>()) return true;
    return false;
}

Canvas* Canvas::Of(const Transform& start) {
    Canvas* found = nullptr;
    // No early exit: each canvas met on the way up replaces the last, so the outermost wins.
    for (const Transform* t = &start; t; t = t->Parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

void Canvas::PlaceOverScreen() {
    if (_renderMode != RenderMode::ScreenSpace || IsNested()) return;
    Transform* t = transform();
    const Vec3 centre(0.5f * ScreenSize(), 0.f);
    const Vec3 scale(ScaleFactor());
    // Only write on change: every write marks the whole UI tree's transforms dirty.
    if (t->Position() != centre) t->SetPosition(centre);
    if (t->Rotation() != Quat(1, 0, 0, 0)) t->SetRotation(Quat(1, 0, 0, 0));
    if (t->LocalScale() != scale) t->SetLocalScale(scale);
}

namespace {
// Hidden parts are neither drawn nor hit: they are laid out when they show (the next layout pass,
// before input and before drawing).
void LayOut(Transform& t) {
    // Returning here skips the whole subtree, not just this object.
    if (!t.gameObject()->ActiveSelf()) return;
    // Parent before children, because a child is laid out on its parent's rectangle.
    if (auto* rect = t.gameObject()->GetComponent<RectTransform>()) rect->UpdateLayout();
    for (Transform* child : t.Children()) LayOut(*child);
}
}  // namespace

void Canvas::UpdateLayout() {
    PlaceOverScreen();
    for (Transform* child : transform()->Children()) LayOut(*child);
}

void Canvas::OnEnable() {
    PlaceOverScreen();
    UIEventSystem::Get().Add(this);
}

void Canvas::OnDisable() {
    // The service may be absent here, and then there is no list to leave.
    if (auto* system = Engine::Instance().FindService<UIEventSystem>()) system->Remove(this);
}

void Canvas::OnCreate() {
    // Written as a negated test so that NaN is repaired too; one bad side replaces both.
    if (!(_referenceSize.x > 0 && _referenceSize.y > 0)) {
        Log::Error("canvas reference size must be positive; using 1280 x 720", this);
        _referenceSize = {1280.f, 720.f};
    }
    if (!(_worldScale > 0)) {
        Log::Error("canvas world scale must be positive, got " + ui_detail::ConfigNumber(_worldScale) +
                       "; using 0.01",
                   this);
        _worldScale = 0.01f;
    }
}

}  // namespace qv
