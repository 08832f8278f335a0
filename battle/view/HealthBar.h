#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class CharacterModel;
class MeshRenderer;

// A health bar over a battle unit or the house: a dark back and a fill that shrinks with the health of
// the CharacterModel on the same object, turned to the camera, red from a third of the health down and
// gone while the unit is dead. Built in code as a child object named kObjectName.
class HealthBar : public Component {
  public:
    const char* TypeName() const override { return "HealthBar"; }
    static constexpr const char* kObjectName = "Health Bar";
    static constexpr float kDangerFraction = 1.f / 3.f;

    // The fraction shown (0..1) and whether it shows in the danger colour.
    float Shown() const { return _shown; }
    bool InDanger() const { return _shown <= kDangerFraction; }

    void OnCreate() override;
    void OnLateUpdate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<HealthBar>& b);
    MeshRenderer* Part(const char* name, const Vec3& scale, const Vec4& color);

    float _height = 2.2f;
    float _width = 1.f;
    float _thickness = 0.12f;
    Vec4 _color{0.3f, 0.85f, 0.3f, 1.f};
    Vec4 _dangerColor{0.9f, 0.15f, 0.1f, 1.f};

    Ref<CharacterModel> _model;
    Ref<GameObject> _bar;
    Ref<MeshRenderer> _fill;
    float _shown = 1.f;
};

}  // namespace qv
