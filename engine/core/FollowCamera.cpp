/*
 * Places the object at the target's position plus an offset, at once on start and eased in each
 * late update. Without a target it stays where it is.
 */
#include "engine/core/FollowCamera.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

void FollowCamera::Reflect(TypeBuilder<FollowCamera>& b) {
    b.Field("_target", &FollowCamera::_target);
    b.Field("_offset", &FollowCamera::_offset);
    b.Field("_smoothTime", &FollowCamera::_smoothTime);
    b.Field("_lookAtTarget", &FollowCamera::_lookAtTarget);
}

void FollowCamera::OnStart() {
    SnapToTarget();
}

void FollowCamera::SnapToTarget() {
    if (Transform* target = _target.get()) Place(target->Position() + _offset);
}

void FollowCamera::OnLateUpdate() {
    Transform* target = _target.get();
    if (!target) return;
    const Vec3 goal = target->Position() + _offset;
    // Also keeps the division below from seeing zero.
    if (_smoothTime <= 0.f) {
        Place(goal);
        return;
    }
    // Exponential easing: the same path whatever the frame rate.
    const float t = 1.f - std::exp(-Time::DeltaTime() / _smoothTime);
    // With _smoothTime 0.15, one frame of 0.15 s gives t = 0.632; two of 0.075 s leave the same
    // 0.368 of the gap.
    Place(glm::mix(transform()->Position(), goal, t));
}

void FollowCamera::Place(const Vec3& position) {
    transform()->SetPosition(position);
    // The view direction comes from the offset, not the current positions, so it stays constant
    // while the position lags. A zero offset has no direction and leaves the rotation alone.
    if (_lookAtTarget && glm::dot(_offset, _offset) > 0)
        transform()->SetRotation(math::LookRotation(-_offset));
}

}  // namespace qv
