/*
 * A collider shaped as a box, holding its full size along each local axis before scaling; it
 * starts as a unit cube.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace qv {

template <class T>
class TypeBuilder;

class BoxCollider final : public Collider {
  public:
    const char* TypeName() const override { return "BoxCollider"; }
    static void Reflect(TypeBuilder<BoxCollider>& b);
    ColliderShape Shape() const override;

    Vec3 Size() const { return _size; }
    void SetSize(const Vec3& size);

  private:
    Vec3 _size{1.f};
};

}  // namespace qv
