/*
 * Turns anchors, pivot and size delta into a rectangle around the element's local origin, and
 * places that origin through the transform's local position. Sizes are pulled down the tree:
 * Rect() asks the parent for its rectangle, which may ask its own parent, until a root canvas or
 * an object without a rectangle ends the recursion. The one derived value kept is the last anchor
 * reference, which UpdateLayout() compares with the present one to move the element by the
 * difference. Until the first SetAnchoredPosition(), the authored _anchoredPosition stands in for
 * the transform.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"

namespace qv {

// Authored values only; _placed and _lastReference are runtime state and stay out.
void RectTransform::Reflect(TypeBuilder<RectTransform>& b) {
    b.Field("_anchor", &RectTransform::_anchor);
    b.Field("_anchorMin", &RectTransform::_anchorMin);
    b.Field("_anchorMax", &RectTransform::_anchorMax);
    b.Field("_pivot", &RectTransform::_pivot);
    b.Field("_sizeDelta", &RectTransform::_sizeDelta);
    b.Field("_anchoredPosition", &RectTransform::_anchoredPosition);
}

namespace {

Mat4 LocalMatrix(const Transform& t) {
    Mat4 m = glm::translate(Mat4(1.f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation());
    return glm::scale(m, t.LocalScale());
}

// A nested canvas gives null, so it is treated like any other element and the search goes on to
// its parents.
const Canvas* RootCanvasOn(const Transform& t) {
    const auto* c = t.gameObject()->GetComponent<Canvas>();
    return c && !c->IsNested() ? c : nullptr;
}

UIRect ParentRect(const Transform& t) {
    const Transform* parent = t.Parent();
    return parent ? RectTransform::LocalRectOf(*parent) : UIRect{};
}

}  // namespace

UIRect RectTransform::LocalRectOf(const Transform& t) {
    if (const Canvas* c = RootCanvasOn(t)) return c->Rect();
    if (const auto* r = t.gameObject()->GetComponent<RectTransform>()) return r->Rect();
    return {};
}

// Each parent's matrix goes on the left, so the element's own is applied first. The root canvas's
// CanvasToWorld() takes the place of its local matrix, which never enters the chain. Without a
// root canvas the chain is dropped for the plain transform matrix.
Mat4 RectTransform::ElementToWorld(const Transform& start) {
    Mat4 chain(1.f);
    for (const Transform* t = &start; t; t = t->Parent()) {
        if (const Canvas* c = RootCanvasOn(*t)) return c->CanvasToWorld() * chain;
        chain = LocalMatrix(*t) * chain;
    }
    return start.LocalToWorldMatrix();
}

UIRect RectTransform::ScreenRectOf(const Transform& t, const UIRect& local) {
    const Canvas* canvas = Canvas::Of(t);
    if (!canvas || canvas->Mode() != RenderMode::ScreenSpace) return {};
    const Mat4 m = ElementToWorld(t);
    const Vec2 corners[4] = {local.min, {local.min.x, local.max.y}, local.max, {local.max.x, local.min.y}};
    // Starts inside out so that the first corner replaces both bounds. All four corners are needed
    // because of rotation: a 100 by 100 square turned 45 degrees has a box about 141 wide.
    UIRect box{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
    for (const Vec2& c : corners) {
        const Vec2 p(m * Vec4(c, 0.f, 1.f));
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

void RectTransform::SetAnchorPreset(AnchorPreset preset) {
    _anchor = preset;
    const AnchorRange r = AnchorsOf(preset);
    SetAnchors(r.min, r.max);
    // SetAnchors() has just set this to Custom, so the preset is put back.
    _anchor = preset;
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    // Read before the anchors change, because AnchoredPosition() is computed from them. With a
    // reference of 100 and a local x of 110 the kept value is 10; if the new reference is 0, local
    // x becomes 10.
    const Vec2 kept = _placed ? AnchoredPosition() : _anchoredPosition;
    _anchor = AnchorPreset::Custom;
    _anchorMin = min;
    _anchorMax = max;
    if (_placed) SetAnchoredPosition(kept);
}

void RectTransform::SetPivot(Vec2 pivot) {
    const Vec2 kept = _placed ? AnchoredPosition() : _anchoredPosition;
    _pivot = pivot;
    if (_placed) SetAnchoredPosition(kept);
}

void RectTransform::SetSize(Vec2 size) {
    // The inverse of the sum in Rect(): anchors 0 to 1 on a parent 200 wide and a wanted width of
    // 150 give a delta of -50.
    _sizeDelta = size - (_anchorMax - _anchorMin) * ParentRect(*transform()).Size();
}

UIRect RectTransform::Rect() const {
    if (const Canvas* c = RootCanvasOn(*transform())) return c->Rect();
    const Vec2 size = (_anchorMax - _anchorMin) * ParentRect(*transform()).Size() + _sizeDelta;
    const Vec2 min = -_pivot * size;
    return {min, min + size};
}

Vec2 RectTransform::AnchorReference() const {
    const UIRect parent = ParentRect(*transform());
    // The pivot picks a point between the two anchors, so it matters here only when they differ:
    // anchors 0.25 and 0.75 with pivot 0 give 0.25, which on a parent from -100 to 100 is -50.
    const Vec2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return parent.min + anchor * parent.Size();
}

Vec2 RectTransform::AnchoredPosition() const {
    return Vec2(transform()->LocalPosition()) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    const Vec2 reference = AnchorReference();
    const Vec3 local = transform()->LocalPosition();
    transform()->SetLocalPosition(Vec3(reference + position, local.z));
    // Must match the reference just used, or the next UpdateLayout() would shift the element
    // again.
    _lastReference = reference;
    _placed = true;
}

void RectTransform::UpdateLayout() {
    if (!_placed) {
        SetAnchoredPosition(_anchoredPosition);
        return;
    }
    const Vec2 reference = AnchorReference();
    if (reference == _lastReference) return;
    const Vec3 local = transform()->LocalPosition();
    // Moving by the difference keeps whatever tweens or code did to the transform: a reference
    // going from 50 to 80 takes local x from 60 to 90, and the anchored position stays 10.
    transform()->SetLocalPosition(local + Vec3(reference - _lastReference, 0.f));
    _lastReference = reference;
}

UIRect RectTransform::ScreenRect() const {
    return ScreenRectOf(*transform(), Rect());
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    const UIRect r = Rect();
    const Mat4 m = ElementToWorld(*transform());
    const Vec2 corners[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
    std::array<Vec3, 4> out;
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = Vec3(m * Vec4(corners[i], 0.f, 1.f));
    return out;
}

Canvas* RectTransform::GetCanvas() const {
    return Canvas::Of(*transform());
}

void RectTransform::OnCreate() {
    // A named preset wins over the stored anchor values; only Custom uses those. This comes before
    // placing, which reads the anchors.
    if (_anchor != AnchorPreset::Custom) {
        const AnchorRange r = AnchorsOf(_anchor);
        _anchorMin = r.min;
        _anchorMax = r.max;
    }
    if (!_placed) SetAnchoredPosition(_anchoredPosition);
}

}  // namespace qv
