#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace qv {

template <class T>
class TypeBuilder;

enum class LightType { Directional };

// A light shining along its transform's forward, plus the scene's ambient colour. Pure data; the renderer
// reads the first active one.
class Light : public Component {
  public:
    const char* TypeName() const override { return "Light"; }
    static void Reflect(TypeBuilder<Light>& b);

    // The first enabled light on an active object, else null.
    static Light* Main();

    LightType Type() const { return _type; }
    void SetType(LightType t) { _type = t; }
    Vec3 Color() const { return _color; }
    void SetColor(const Vec3& c) { _color = c; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float i) { _intensity = i; }
    Vec3 Ambient() const { return _ambient; }
    void SetAmbient(const Vec3& a) { _ambient = a; }
    // The way the light travels, in world space.
    Vec3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    LightType _type = LightType::Directional;
    Vec3 _color{1.f};
    float _intensity = 1.f;
    Vec3 _ambient{0.35f};
};

}  // namespace qv
