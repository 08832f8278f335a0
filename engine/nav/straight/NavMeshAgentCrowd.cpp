// NavMeshAgent without Recast/Detour: the straight line from where it stands to its destination, walked
// at its speed with its acceleration, braking to stop there (or at its stopping distance).
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/detail/NavScene.h"

namespace qv {
namespace {

// Horizontal distance below which the agent counts as arrived; it also keeps AfterCrowdUpdate from
// dividing by a zero distance.
constexpr float kArrived = 1e-3f;

Vec3 Flat(const Vec3& v) {
    return Vec3(v.x, 0.f, v.z);
}

}  // namespace

void NavMeshAgent::PushParameters() {}

bool NavMeshAgent::Plan(const Vec3& target) {
    // The target's height is dropped for the agent's own: a target at height 5 for an agent at
    // height 1 becomes a destination at height 1. _navPosition must therefore be up to date before
    // planning.
    _destination = Vec3(target.x, _navPosition.y, target.z);
    _hasPath = true;
    _pathFailed = false;
    _pathErrorReported = false;
    _status = NavPathStatus::Complete;
    return true;
}

bool NavMeshAgent::Follows(const Vec3&) const {
    return false;
}

void NavMeshAgent::StopInCrowd(bool) {
    _navVelocity = Vec3(0.f);
}

float NavMeshAgent::RemainingDistance() const {
    // Infinity means that planning failed; 0 can also mean that there is no path or that the agent
    // is not placed yet.
    if (!_hasPath || _crowdIndex < 0) return _pathFailed ? std::numeric_limits<float>::infinity() : 0.f;
    return glm::length(Flat(_destination - _navPosition));
}

bool NavMeshAgent::GetPath(NavMeshPath& path) const {
    path.corners.clear();
    // Set before the placement check, so an unplaced agent with a path reports its status although
    // it gets no corners.
    path.status = _hasPath ? _status : NavPathStatus::Invalid;
    if (!_hasPath || _crowdIndex < 0) return false;
    path.corners = {_navPosition, _destination};
    return true;
}

int NavMeshAgent::Corners(float*, int) const {
    return 0;
}

float NavMeshAgent::CornerDistance(bool& reachesEnd) const {
    reachesEnd = true;
    return RemainingDistance();
}

Vec3 NavMeshAgent::Velocity() const {
    return _crowdIndex < 0 ? Vec3(0.f) : _navVelocity;
}

void NavMeshAgent::Placed(int crowdIndex) {
    _crowdIndex = crowdIndex;
    _offMeshReported = false;
    _navPosition = PlacementPosition();
    _hasNavPosition = true;
    // Plans again from the requested target, since the destination's height comes from the
    // position just set.
    if (_hasPath) Plan(_requested);
    WriteTransform(0.f);
}

void NavMeshAgent::Unplace() {
    // The path and position stay, so Placed can take the journey up again after a rebuild.
    _crowdIndex = -1;
}

bool NavMeshAgent::Warp(const Vec3& position) {
    if (!_nav || !_nav->EnsureBuilt()) return false;
    _navPosition = position;
    _hasNavPosition = true;
    _navVelocity = Vec3(0.f);
    // Place ends in Placed, which plans and writes the transform itself, so the steps below are
    // left out.
    if (_crowdIndex < 0) {
        _nav->Place(*this);
        return _crowdIndex >= 0;
    }
    if (_hasPath) Plan(_requested);
    WriteTransform(0.f);
    return true;
}

void NavMeshAgent::BeforeCrowdUpdate() {
    if (_crowdIndex < 0) return;
    // A version other than the noted one is taken as a move from outside, and the agent restarts
    // from there. With a base offset of 0.5, an object at height 1.5 gives a navigation height of
    // 1.
    if (_updatePosition && transform()->Version() != _writtenVersion)
        Warp(transform()->Position() - Vec3(0.f, _baseOffset, 0.f));
    const float d = _hasPath ? RemainingDistance() : 0.f;
    _braking = _isStopped || !_hasPath || (_stoppingDistance > 0.f && d <= _stoppingDistance);
}

// Speeds up towards its speed along the line, and slows down in time to stop at its end.
void NavMeshAgent::AfterCrowdUpdate(float deltaSeconds) {
    if (_crowdIndex < 0) return;
    const Vec3 to = Flat(_destination - _navPosition);
    const float distance = glm::length(to);
    float speed = glm::length(_navVelocity);
    float wanted = 0.f;
    if (!_braking && distance > kArrived) {
        // The highest speed that can still be braked to zero over the distance, from v² = 2ad: an
        // acceleration of 8 with 1 unit left allows 4. The floor of 0.01 keeps the root real and
        // above zero.
        const float brakeSpeed = std::sqrt(2.f * std::max(_acceleration, 0.01f) * distance);
        wanted = std::min(_speed, brakeSpeed);
    }
    const float change = _acceleration * deltaSeconds;
    // Moves towards the wanted speed by at most one change and never past it: from 3.9 towards 4
    // with a change of 0.2 gives 4.
    speed = wanted > speed ? std::min(wanted, speed + change) : std::max(wanted, speed - change);
    if (distance > kArrived && speed > 0.f) {
        const Vec3 direction = to / distance;
        // Capped at the distance, so a long frame ends on the destination, not beyond it.
        const float step = std::min(distance, speed * deltaSeconds);
        _navPosition += direction * step;
        // Only the speed carries over between frames; the direction is taken anew, so a new
        // destination turns the agent at once.
        _navVelocity = direction * speed;
    } else {
        _navVelocity = Vec3(0.f);
    }
    WriteTransform(deltaSeconds);
}

}  // namespace qv
