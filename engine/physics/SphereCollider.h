#pragma once
#include "engine/physics/Collider.h"

namespace qv {

class SphereCollider final : public Collider {
  public:
    const char* TypeName() const override { return "SphereCollider"; }
    ColliderShape Shape() const override;

    float Radius() const { return _radius; }
    void SetRadius(float radius);

  private:
    float _radius = 0.5f;
};

}  // namespace qv
