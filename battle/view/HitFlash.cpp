/*
 * Gathers the renderers below the object once, on creation, with the colours they have then, and
 * swaps those colours out and back when the model is hit. Hit starts or restarts the timer in
 * _left, and OnUpdate runs it down and restores the colours. Each list of saved colours runs
 * parallel to its list of renderers, so entries must be added or removed in both together.
 */
#include "battle/view/HitFlash.h"

#include <string_view>

#include "battle/units/CharacterModel.h"
#include "battle/view/HealthBar.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/ModelRenderer.h"
#include "engine/core/Time.h"

namespace qv {

void HitFlash::Reflect(TypeBuilder<HitFlash>& b) {
    b.Field("_color", &HitFlash::_color);
    b.Field("_modelTint", &HitFlash::_modelTint);
    b.Field("_seconds", &HitFlash::_seconds);
}

namespace {
// Climbs from the transform itself to the root, so a mesh at any depth below the bar is
// recognised.
bool InHealthBar(const Transform* t) {
    for (; t; t = t->Parent())
        if (t->gameObject()->Name() == std::string_view(HealthBar::kObjectName)) return true;
    return false;
}
}  // namespace

void HitFlash::OnCreate() {
    CharacterModel* model = GetComponent<CharacterModel>();
    if (!model) {
        Log::Error("HitFlash has no CharacterModel on its object", this);
        return;
    }
    model->onHit.Subscribe<&HitFlash::Hit>(this);
    std::vector<MeshRenderer*> found;
    gameObject()->GetComponentsInChildren<MeshRenderer>(found, true);
    for (MeshRenderer* r : found) {
        // HealthBar sets its fill's colour itself in its late update, so the two would overwrite
        // each other.
        if (InHealthBar(r->transform())) continue;
        _renderers.emplace_back(r);
        _colors.push_back(r->Color());
    }
    std::vector<ModelRenderer*> models;
    gameObject()->GetComponentsInChildren<ModelRenderer>(models, true);
    for (ModelRenderer* r : models) {
        _models.emplace_back(r);
        _tints.push_back(r->Color());
    }
}

void HitFlash::Hit() {
    // A blow during a flash only restarts the timer: with 0.12 s, a second blow 0.08 s after the
    // first keeps the unit lit until 0.20 s.
    if (_left <= 0.f) Paint(true);
    _left = _seconds;
}

void HitFlash::OnUpdate() {
    if (_left <= 0.f) return;
    _left -= Time::DeltaTime();
    if (_left <= 0.f) Paint(false);
}

// Works from the saved colours, not the current ones, so repeated tints never pile up. Renderers
// that are gone are skipped but keep their slot, which holds the indexes in step.
void HitFlash::Paint(bool lit) {
    for (size_t i = 0; i < _renderers.size(); ++i)
        if (MeshRenderer* r = _renderers[i].get()) r->SetColor(lit ? _color : _colors[i]);
    for (size_t i = 0; i < _models.size(); ++i)
        if (ModelRenderer* r = _models[i].get()) r->SetColor(lit ? _modelTint * _tints[i] : _tints[i]);
}

}  // namespace qv
