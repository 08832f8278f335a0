#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace qv {

template <class T>
class TypeBuilder;

// Keeps its object (usually the camera) at a fixed offset from a target and looking at it, easing
// towards the target with a smoothing time. Moves after every other update of the frame.
class FollowCamera : public Component {
  public:
    const char* TypeName() const override { return "FollowCamera"; }
    static void Reflect(TypeBuilder<FollowCamera>& b);

    Transform* Target() const { return _target.get(); }
    void SetTarget(Transform* target) { _target.Reset(target); }
    Vec3 Offset() const { return _offset; }
    void SetOffset(const Vec3& offset) { _offset = offset; }
    // Seconds to cover about two thirds of the remaining distance; 0 follows rigidly.
    float SmoothTime() const { return _smoothTime; }
    void SetSmoothTime(float seconds) { _smoothTime = seconds; }
    bool LookAtTarget() const { return _lookAtTarget; }
    void SetLookAtTarget(bool look) { _lookAtTarget = look; }

    // Jumps to the followed position at once (after a teleport or a scene load).
    void SnapToTarget();

    void OnStart() override;
    void OnLateUpdate() override;

  private:
    void Place(const Vec3& position);

    Ref<Transform> _target;
    Vec3 _offset{0.f, 10.f, -8.f};
    float _smoothTime = 0.15f;
    bool _lookAtTarget = true;
};

}  // namespace qv
