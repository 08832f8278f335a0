#pragma once
#include "engine/physics/Collider.h"

namespace qv {

template <class T>
class TypeBuilder;

// A cylinder with hemispherical caps along one local axis; a height below twice the radius gives a sphere.
class CapsuleCollider final : public Collider {
  public:
    enum Axis { kX = 0, kY = 1, kZ = 2 };

    const char* TypeName() const override { return "CapsuleCollider"; }
    static void Reflect(TypeBuilder<CapsuleCollider>& b);
    ColliderShape Shape() const override;

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // Total height, caps included.
    float Height() const { return _height; }
    void SetHeight(float height);
    int Direction() const { return _direction; }
    void SetDirection(int axis);

  protected:
    void ValidateFields() override;

  private:
    float _radius = 0.5f;
    float _height = 2.f;
    int _direction = kY;
};

}  // namespace qv
