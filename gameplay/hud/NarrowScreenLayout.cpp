/*
 * Switches one element between two placements as its canvas crosses a width limit. The wide
 * placement is read from the RectTransform itself, at start and again at each change to narrow,
 * while the narrow one comes from the reflected fields. The width is compared every late update,
 * but the rect is written only when the answer changes, so other code may move the element in
 * between.
 */
#include "gameplay/hud/NarrowScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace qv {

void NarrowScreenLayout::Reflect(TypeBuilder<NarrowScreenLayout>& b) {
    b.Field("_belowWidth", &NarrowScreenLayout::_belowWidth);
    b.Field("_anchorMin", &NarrowScreenLayout::_anchorMin);
    b.Field("_anchorMax", &NarrowScreenLayout::_anchorMax);
    b.Field("_pivot", &NarrowScreenLayout::_pivot);
    b.Field("_sizeDelta", &NarrowScreenLayout::_sizeDelta);
    b.Field("_anchoredPosition", &NarrowScreenLayout::_anchoredPosition);
}

NarrowScreenLayout::Placement NarrowScreenLayout::Read(const RectTransform& rect) {
    return {rect.AnchorMin(), rect.AnchorMax(), rect.Pivot(), rect.SizeDelta(), rect.AnchoredPosition()};
}

void NarrowScreenLayout::Apply(RectTransform& rect, const Placement& p) {
    rect.SetAnchors(p.anchorMin, p.anchorMax);
    rect.SetPivot(p.pivot);
    rect.SetSizeDelta(p.sizeDelta);
    rect.SetAnchoredPosition(p.position);
}

void NarrowScreenLayout::OnStart() {
    auto* rect = gameObject()->GetComponent<RectTransform>();
    if (!rect) return;
    _wide = Read(*rect);
    _started = true;
    _narrow = false;
    OnLateUpdate();
}

void NarrowScreenLayout::OnLateUpdate() {
    // Switching before OnStart would let OnStart read the narrow placement as the wide one.
    if (!_started) return;
    auto* rect = gameObject()->GetComponent<RectTransform>();
    const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas) return;
    // With the default limit of 1000, a width of 999 is narrow and 1000 is still wide.
    Update(canvas->Size().x < _belowWidth);
}

void NarrowScreenLayout::Update(bool narrow) {
    if (narrow == _narrow) return;
    auto* rect = gameObject()->GetComponent<RectTransform>();
    if (!_narrow) _wide = Read(*rect);  // what tweens or code did to it since stays for the way back
    _narrow = narrow;
    Apply(*rect, narrow ? Placement{_anchorMin, _anchorMax, _pivot, _sizeDelta, _anchoredPosition} : _wide);
}

}  // namespace qv
