/*
 * Builds two thin cubes under a child object on creation, then in each late update reads the
 * model's health and resizes, shifts and recolours the front one. _shown links the steps: it is
 * worked out first, and the fill's width, its offset and InDanger all read it. The child object
 * takes the camera's rotation, so the fill is laid out in the bar's own flat space.
 */
#include "battle/view/HealthBar.h"

#include <algorithm>

#include "battle/units/CharacterModel.h"
#include "battle/units/SoliderData.h"
#include "battle/waves/PlayerHouse.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MeshRenderer.h"

namespace qv {

void HealthBar::Reflect(TypeBuilder<HealthBar>& b) {
    b.Field("_height", &HealthBar::_height);
    b.Field("_width", &HealthBar::_width);
    b.Field("_thickness", &HealthBar::_thickness);
    b.Field("_color", &HealthBar::_color);
    b.Field("_dangerColor", &HealthBar::_dangerColor);
}

void HealthBar::OnCreate() {
    _model.Reset(GetComponent<CharacterModel>());
    if (!_model) Log::Error("HealthBar has no CharacterModel on its object", this);
    GameObject* bar = GameObject::Create(kObjectName);
    bar->transform()->SetParent(transform(), false);
    bar->transform()->SetLocalPosition(Vec3(0.f, _height, 0.f));
    // Has to be set before the calls to Part, which parents each piece to _bar.
    _bar.Reset(bar);
    // The extra 0.06 leaves a dark border of 0.03 on each side of a full fill.
    Part("Back", Vec3(_width + 0.06f, _thickness + 0.06f, 0.02f), Vec4(0.08f, 0.08f, 0.1f, 1.f));
    _fill.Reset(Part("Fill", Vec3(_width, _thickness, 0.04f), _color));
}

MeshRenderer* HealthBar::Part(const char* name, const Vec3& scale, const Vec4& color) {
    GameObject* part = GameObject::Create(name);
    part->transform()->SetParent(_bar->transform(), false);
    part->transform()->SetLocalScale(scale);
    auto* renderer = part->AddComponent<MeshRenderer>();
    renderer->SetShape(PrimitiveShape::Cube);
    renderer->SetColor(color);
    renderer->SetCastShadows(false);
    return renderer;
}

void HealthBar::OnLateUpdate() {
    const CharacterModel* m = _model.get();
    GameObject* bar = _bar.get();
    MeshRenderer* fill = _fill.get();
    if (!m || !m->model || !bar || !fill) return;
    // A house's maximum can be raised above its data during the battle, so it is asked for it;
    // other units use the figure in their data.
    const PlayerHouse* house = GetComponent<PlayerHouse>();
    const float max = house ? house->MaxHealth() : m->model->healthy;
    // 30 health of 150 shows 0.2. A maximum of 0 shows an empty bar instead of dividing by zero.
    _shown = max > 0.f ? std::clamp(m->healthy / max, 0.f, 1.f) : 0.f;
    const bool alive = m->healthy > 0.f;
    // Only the child is switched off, not this component's object, so this update can show the bar
    // again once the health is back above 0.
    if (bar->ActiveSelf() != alive) bar->SetActive(alive);
    if (!alive) return;
    if (const Camera* camera = Camera::Main()) bar->transform()->SetRotation(camera->transform()->Rotation());
    Transform* t = fill->transform();
    t->SetLocalScale(Vec3(std::max(_width * _shown, 0.001f), _thickness, 0.04f));
    // Scaling shrinks the fill about its centre, so it moves left by half the lost width to hold
    // its left edge. With width 1 and 0.4 shown, the centre is at -0.3 and the fill spans -0.5 to
    // -0.1.
    t->SetLocalPosition(Vec3(-_width * (1.f - _shown) * 0.5f, 0.f, -0.01f));
    fill->SetColor(InDanger() ? _dangerColor : _color);
}

}  // namespace qv
