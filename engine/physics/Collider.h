#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsId.h"

namespace qv {

template <class T>
class TypeBuilder;
class RigidBody;

// Base of the box, sphere and capsule colliders. A collider without a RigidBody on its object (or an
// ancestor) is static; static colliders and static triggers never touch each other, so a trigger
// reports only colliders that belong to a rigid body (dynamic or kinematic), or the other way round.
//
// OnTriggerEnter/OnTriggerExit go to every component of both objects (disabled ones too, so a disabled
// component can enable itself), after each physics step. Disabling, deactivating or destroying either
// collider while it touches a trigger sends the exits at once.
class Collider : public Component {
  public:
    const char* TypeName() const override { return "Collider"; }
    static void Reflect(TypeBuilder<Collider>& b);

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // Offset of the volume's centre in the object's local space.
    Vec3 Center() const { return _center; }
    void SetCenter(const Vec3& center);
    // 0 to 31; queries filter on 1 << layer.
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    virtual ColliderShape Shape() const = 0;
    // The body this collider moves with, or null when static.
    RigidBody* AttachedRigidBody() const;
    bool InPhysicsWorld() const { return !_worldId.IsNull(); }
    // Its id in the physics world while it is in it (enabled and active), else null.
    ColliderId WorldId() const { return _worldId; }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // Subclasses call this when their size changes.
    void ShapeChanged();
    // Repairs values that content may have set out of range, logging each.
    virtual void ValidateFields();

  private:
    ColliderId _worldId;
    bool _isTrigger = false;
    Vec3 _center{0.f};
    int _layer = 0;
};

}  // namespace qv
