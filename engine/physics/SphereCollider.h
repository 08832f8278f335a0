/*
 * Adds one radius to the base collider; SetRadius keeps it non-negative, while Reflect binds the
 * field itself and bypasses the setter.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace qv {

template <class T>
class TypeBuilder;

class SphereCollider final : public Collider {
  public:
    const char* TypeName() const override { return "SphereCollider"; }
    static void Reflect(TypeBuilder<SphereCollider>& b);
    ColliderShape Shape() const override;

    float Radius() const { return _radius; }
    void SetRadius(float radius);

  private:
    float _radius = 0.5f;
};

}  // namespace qv
