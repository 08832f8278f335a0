/*
 * Hides the renderers of occluders between the camera and the target, and shows them again
 * afterwards. Each late update clears the stillBlocks marks, tests the registered occluders with
 * Blocks, and lets Cut hide or re-mark those in the way; entries left unmarked are then restored
 * and dropped. _cut remembers exactly which renderers were switched off, so disabling the
 * component can undo all of it.
 */
#include "gameplay/camera/OccluderCutaway.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/ModelRenderer.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "gameplay/camera/CameraOccluder.h"

namespace qv {

namespace {
// Near the player's end of the line nothing counts as in the way (the player's own surroundings).
constexpr float kNearTarget = 0.96f;
}  // namespace

void OccluderCutaway::Reflect(TypeBuilder<OccluderCutaway>& b) {
    b.Field("_target", &OccluderCutaway::_target).Required();
    b.Field("_targetHeight", &OccluderCutaway::_targetHeight);
}

void OccluderCutaway::SetTarget(Transform* target) {
    _target.Reset(target);
}

// The line's closest approach, over the ground, to the occluder's axis; there the line must pass below
// the occluder's top.
bool OccluderCutaway::Blocks(const CameraOccluder& occluder, const Vec3& eye, const Vec3& target) {
    const Vec3 base = occluder.transform()->Position();
    const Vec2 a(eye.x, eye.z), d(target.x - eye.x, target.z - eye.z), c(base.x, base.z);
    const float length2 = d.x * d.x + d.y * d.y;
    // Seen from straight above, the line has no length over the ground and the division below
    // would be by zero.
    if (length2 < 1e-6f) return false;
    // t is the share of the way from eye to target. With the eye at (0, 10, -10), the target at
    // (0, 1, 0) and an occluder at (1, 0, -5), t is 0.5 and the ground distance 1, within a radius
    // of 1.5. The line is 5.5 high there, so a height of 5 does not block and a height of 6 does.
    const float t = std::clamp(((c.x - a.x) * d.x + (c.y - a.y) * d.y) / length2, 0.f, 1.f);
    if (t <= 0.f || t >= kNearTarget) return false;
    const Vec2 nearest = a + d * t;
    const Vec2 off = c - nearest;
    if (off.x * off.x + off.y * off.y > occluder.Radius() * occluder.Radius()) return false;
    const float lineHeight = eye.y + (target.y - eye.y) * t;
    return lineHeight < base.y + occluder.Height();
}

bool OccluderCutaway::IsCut(const CameraOccluder* occluder) const {
    return std::any_of(_cut.begin(), _cut.end(),
                       [&](const CutAway& c) { return c.occluder.get() == occluder; });
}

void OccluderCutaway::Cut(CameraOccluder* occluder) {
    for (CutAway& c : _cut)
        if (c.occluder.get() == occluder) {
            // Already cut: its renderers are disabled now, so collecting them again would find
            // none to restore later.
            c.stillBlocks = true;
            return;
        }
    CutAway cut;
    cut.occluder.Reset(occluder);
    cut.stillBlocks = true;
    std::vector<MeshRenderer*> meshes;
    std::vector<ModelRenderer*> models;
    occluder->gameObject()->GetComponentsInChildren<MeshRenderer>(meshes);
    occluder->gameObject()->GetComponentsInChildren<ModelRenderer>(models);
    // Only renderers enabled now are recorded, so one that was already off stays off after the
    // restore.
    for (MeshRenderer* m : meshes)
        if (m->Enabled()) cut.renderers.emplace_back(m);
    for (ModelRenderer* m : models)
        if (m->Enabled()) cut.renderers.emplace_back(m);
    for (const Ref<Component>& r : cut.renderers) r.get()->SetEnabled(false);
    _cut.push_back(std::move(cut));
}

void OccluderCutaway::RestoreAll() {
    for (CutAway& c : _cut)
        for (const Ref<Component>& r : c.renderers)
            if (Component* renderer = r.get()) renderer->SetEnabled(true);
    _cut.clear();
}

void OccluderCutaway::OnDisable() {
    RestoreAll();
}

void OccluderCutaway::OnLateUpdate() {
    const Transform* target = _target.get();
    if (!target) return;
    const Vec3 eye = transform()->Position();
    const Vec3 point = target->Position() + Vec3(0.f, _targetHeight, 0.f);
    for (CutAway& c : _cut) c.stillBlocks = false;
    for (CameraOccluder* occluder : CameraOccluder::All())
        if (Blocks(*occluder, eye, point)) Cut(occluder);
    // What no longer stands in the way comes back.
    for (CutAway& c : _cut) {
        // An occluder disabled while cut has left the registry, so nothing marks it again and its
        // renderers come back here.
        if (c.stillBlocks && c.occluder) continue;
        for (const Ref<Component>& r : c.renderers)
            if (Component* renderer = r.get()) renderer->SetEnabled(true);
        c.renderers.clear();
    }
    // An empty renderer list means restored. An occluder that had no enabled renderer goes here
    // too, in the same frame it was added.
    _cut.erase(std::remove_if(_cut.begin(), _cut.end(), [](const CutAway& c) { return c.renderers.empty(); }),
               _cut.end());
}

}  // namespace qv
