#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace qv {

template <class T>
class TypeBuilder;

struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};
};

// A perspective camera looking along its transform's forward (+z). Pure data plus the world <-> screen
// conversions; the renderer reads it. Screen positions are pixels from the bottom-left corner, for the
// size in Screen.
class Camera : public Component {
  public:
    const char* TypeName() const override { return "Camera"; }
    static void Reflect(TypeBuilder<Camera>& b);

    // The first enabled camera marked main on an active object, else null.
    static Camera* Main();

    float FieldOfView() const { return _fieldOfView; }  // vertical, degrees
    // The vertical angle drawn: FieldOfView on a screen at least as wide as tall. A taller screen (a phone
    // held upright) sees as wide as a square one would, so the angle grows with the height instead.
    float DrawnFieldOfView() const;
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float d) { _nearClipPlane = d; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float d) { _farClipPlane = d; }
    Vec4 BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Vec4& c) { _backgroundColor = c; }
    bool IsMain() const { return _isMain; }
    void SetIsMain(bool main) { _isMain = main; }
    float Aspect() const;

    // OpenGL conventions: the view looks down -z, clip depth in [-1, 1].
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

    // x, y in pixels from the bottom-left; z the distance in front of the camera along its forward.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // z is the distance in front of the camera at which the point lies.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Ray ScreenPointToRay(const Vec2& screen) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    float _fieldOfView = 60.f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.f;
    Vec4 _backgroundColor{0.53f, 0.72f, 0.90f, 1.f};
    bool _isMain = true;
};

}  // namespace qv
