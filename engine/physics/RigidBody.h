#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/PhysicsId.h"

namespace qv {

template <class T>
class TypeBuilder;

// Makes its object a simulated body. The first non-trigger collider on the same object gives the body
// its shape; other colliders of the object and its children move with it. Rigid bodies never sleep.
//
// A dynamic body is moved by the simulation and its transform follows after each step; a kinematic
// body follows its transform (moved by code or tweens) and pushes dynamic bodies out of its way.
// Moving the transform of a dynamic body from code teleports it.
class RigidBody final : public Component {
  public:
    const char* TypeName() const override { return "RigidBody"; }
    static void Reflect(TypeBuilder<RigidBody>& b);

    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vec3& velocity);

    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    // Locks all rotation: collisions never turn the body; code still can.
    bool FreezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    float Mass() const { return _mass; }
    void SetMass(float mass);
    // Friction of the body's shape (combined by product with the other's); 0 lets velocity set each
    // step carry the body along the ground unchanged.
    float Friction() const { return _friction; }
    void SetFriction(float friction);

    bool InPhysicsWorld() const { return !_worldId.IsNull(); }
    // Its id in the physics world while it is in it (enabled and active), else null.
    BodyId WorldId() const { return _worldId; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    void SettingsChanged();

    BodyId _worldId;
    Vec3 _velocity{0.f};  // kept while outside the world
    Vec3 _angularVelocity{0.f};

    float _mass = 1.f;
    float _friction = 0.f;
    bool _useGravity = true;
    bool _freezeRotation = false;
    bool _isKinematic = false;
};

}  // namespace qv
