// NavMeshAgent without Recast/Detour: the straight line from where it stands to its destination, walked
// at its speed with its acceleration, braking to stop there (or at its stopping distance).
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/nav/detail/NavScene.h"

namespace qv {
namespace {

// Moves an agent over a level line by ramping its speed up and down. In each step
// BeforeCrowdUpdate has to run first: it takes in outside moves of the transform and sets
// _braking, which AfterCrowdUpdate uses to move the agent and write the transform. _navPosition is
// the point on the ground, and the transform stands _baseOffset above it. _writtenVersion is the
// transform's version after the agent's own last write, so another version means someone else
// changed it. An agent moves only while _crowdIndex is not negative.
constexpr float kTurnMinSqrSpeed = 1e-4f;
// Nearer than this counts as there, which also keeps the division by the distance away from zero.
constexpr float kArrived = 1e-3f;

std::string Where(const Vec3& p) {
    char text[64];
    std::snprintf(text, sizeof(text), "(%.2f, %.2f, %.2f)", static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z));
    return text;
}

Vec3 Flat(const Vec3& v) {
    return Vec3(v.x, 0.f, v.z);
}

}  // namespace

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& b) {
    b.Field("_speed", &NavMeshAgent::_speed);
    b.Field("_acceleration", &NavMeshAgent::_acceleration);
    b.Field("_angularSpeed", &NavMeshAgent::_angularSpeed);
    b.Field("_stoppingDistance", &NavMeshAgent::_stoppingDistance);
    b.Field("_radius", &NavMeshAgent::_radius);
    b.Field("_height", &NavMeshAgent::_height);
    b.Field("_baseOffset", &NavMeshAgent::_baseOffset);
    b.Field("_avoidance", &NavMeshAgent::_avoidance);
    b.Field("_updatePosition", &NavMeshAgent::_updatePosition);
    b.Field("_updateRotation", &NavMeshAgent::_updateRotation);
}

// The scene's navigation lists agents by raw pointer, so the agent has to leave the list before it
// goes.
NavMeshAgent::~NavMeshAgent() {
    if (_nav) _nav->Remove(*this);
}

void NavMeshAgent::OnEnable() {
    // Cleared before Add, so that placement starts from the transform and not from a position held
    // before the agent was disabled.
    _hasNavPosition = false;
    NavigationWorld::Get().For(*gameObject()->GetScene()).Add(*this);
}

void NavMeshAgent::OnDisable() {
    if (_nav) _nav->Remove(*this);
    _hasPath = false;
    _pathFailed = false;
    _status = NavPathStatus::Invalid;
}

// Negative values become 0, and so does NaN, because std::max returns its first argument when the
// comparison fails.
void NavMeshAgent::SetSpeed(float speed) {
    _speed = std::max(0.f, speed);
}
// With 0 the speed never changes, so an agent at rest does not start.
void NavMeshAgent::SetAcceleration(float acceleration) {
    _acceleration = std::max(0.f, acceleration);
}
void NavMeshAgent::SetRadius(float radius) {
    _radius = std::max(0.f, radius);
}
void NavMeshAgent::SetHeight(float height) {
    _height = std::max(0.f, height);
}
void NavMeshAgent::SetAvoidance(bool avoidance) {
    _avoidance = avoidance;
}
void NavMeshAgent::SetIsStopped(bool stopped) {
    _isStopped = stopped;
}
// Nothing to hand over: each step reads the fields themselves.
void NavMeshAgent::PushParameters() {}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    // Kept with its own height: Fail prints it, and Placed and Warp plan from it again.
    _requested = target;
    if (!_nav) {
        Log::Error("SetDestination on a NavMeshAgent that is not enabled", this);
        return false;
    }
    if (!_nav->EnsureBuilt()) {
        _nav->ReportNoMesh(this);
        // The line before has reported the reason, so Fail only changes the state here.
        Fail(nullptr);
        return false;
    }
    if (_crowdIndex < 0) {
        ReportOffMesh();
        Fail(nullptr);
        return false;
    }
    return Plan(target);
}

// The goal takes the agent's height: from y = 1, a target of (5, 3, 0) becomes (5, 1, 0). It must
// therefore be planned again when _navPosition is set anew. Planning also lets the next failure be
// logged.
bool NavMeshAgent::Plan(const Vec3& target) {
    _destination = Vec3(target.x, _navPosition.y, target.z);
    _hasPath = true;
    _pathFailed = false;
    _pathErrorReported = false;
    _status = NavPathStatus::Complete;
    return true;
}

// Unlike ResetPath this leaves _pathFailed set, which RemainingDistance turns into infinity. A
// reason is logged once until the next successful plan.
void NavMeshAgent::Fail(const char* why) {
    _hasPath = false;
    _pathFailed = true;
    _status = NavPathStatus::Invalid;
    _navVelocity = Vec3(0.f);
    if (!why || _pathErrorReported) return;
    _pathErrorReported = true;
    Log::Error("NavMeshAgent cannot go to " + Where(_requested) + ": " + why + "; it stands still", this);
}

void NavMeshAgent::ResetPath() {
    _hasPath = false;
    _pathFailed = false;
    _status = NavPathStatus::Invalid;
    _navVelocity = Vec3(0.f);
}

Vec3 NavMeshAgent::Destination() const {
    return _hasPath ? _destination : _navPosition;
}

float NavMeshAgent::RemainingDistance() const {
    // Infinity keeps a caller that waits for a small distance from taking a failed path for an
    // arrival; without any path the distance is 0.
    if (!_hasPath || _crowdIndex < 0) return _pathFailed ? std::numeric_limits<float>::infinity() : 0.f;
    return glm::length(Flat(_destination - _navPosition));
}

bool NavMeshAgent::GetPath(NavMeshPath& path) const {
    path.corners.clear();
    path.status = _hasPath ? _status : NavPathStatus::Invalid;
    if (!_hasPath || _crowdIndex < 0) return false;
    path.corners = {_navPosition, _destination};
    return true;
}

int NavMeshAgent::Corners(float*, int) const {
    return 0;
}

// A straight line has no corner before its end, so the next corner is always the destination.
float NavMeshAgent::CornerDistance(bool& reachesEnd) const {
    reachesEnd = true;
    return RemainingDistance();
}

Vec3 NavMeshAgent::Velocity() const {
    return _crowdIndex < 0 ? Vec3(0.f) : _navVelocity;
}

// A position the agent already holds wins over the transform, so a new crowd takes it up where it
// was.
Vec3 NavMeshAgent::PlacementPosition() const {
    return _hasNavPosition ? _navPosition : transform()->Position() - Vec3(0.f, _baseOffset, 0.f);
}

void NavMeshAgent::Placed(int crowdIndex) {
    _crowdIndex = crowdIndex;
    _offMeshReported = false;
    // Read before _hasNavPosition is set; the other way round, a first placement would return the
    // unset _navPosition instead of the transform's point.
    _navPosition = PlacementPosition();
    _hasNavPosition = true;
    if (_hasPath) Plan(_requested);
    if (_updatePosition) transform()->SetPosition(_navPosition + Vec3(0.f, _baseOffset, 0.f));
    _writtenVersion = transform()->Version();
}

// Position and path stay, so Placed can carry on with them.
void NavMeshAgent::Unplace() {
    _crowdIndex = -1;
}

// Reported once, until a placement succeeds.
void NavMeshAgent::ReportOffMesh() {
    if (_offMeshReported) return;
    _offMeshReported = true;
    Log::Error("NavMeshAgent at " + Where(PlacementPosition()) + " is not on the navigation mesh of scene '" +
                   gameObject()->GetScene()->Name() + "': it stands still",
               this);
}

bool NavMeshAgent::Warp(const Vec3& position) {
    if (!_nav || !_nav->EnsureBuilt()) return false;
    _navPosition = position;
    _hasNavPosition = true;
    _navVelocity = Vec3(0.f);
    if (_crowdIndex < 0) {
        // Place ends in Placed, which plans again and writes the transform, so nothing is left to
        // do but tell whether a slot was found.
        _nav->Place(*this);
        return _crowdIndex >= 0;
    }
    if (_hasPath) Plan(_requested);
    if (_updatePosition) transform()->SetPosition(position + Vec3(0.f, _baseOffset, 0.f));
    _writtenVersion = transform()->Version();
    return true;
}

void NavMeshAgent::BeforeCrowdUpdate() {
    if (_crowdIndex < 0) return;
    // With a base offset of 1, a transform moved to height 3 warps the agent to height 2. The warp
    // also drops its speed to zero. Without _updatePosition the transform may go its own way.
    if (_updatePosition && transform()->Version() != _writtenVersion)
        Warp(transform()->Position() - Vec3(0.f, _baseOffset, 0.f));
    const float d = _hasPath ? RemainingDistance() : 0.f;
    // A stopping distance of 0 leaves the stop to the braking curve in AfterCrowdUpdate.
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
        // The highest speed from which the agent can still stop in time, v = sqrt(2 * a * d): with
        // acceleration 8 and 4 to go it is 8.
        const float brakeSpeed = std::sqrt(2.f * std::max(_acceleration, 0.01f) * distance);
        wanted = std::min(_speed, brakeSpeed);
    }
    const float change = _acceleration * deltaSeconds;
    // Nears the wanted speed by at most one step's change and never passes it: from 3 towards 5
    // with acceleration 8 over 0.1 s gives 3.8.
    speed = wanted > speed ? std::min(wanted, speed + change) : std::max(wanted, speed - change);
    if (distance > kArrived && speed > 0.f) {
        const Vec3 direction = to / distance;
        // Limited to what is left, so a long frame lands on the destination and not beyond it.
        const float step = std::min(distance, speed * deltaSeconds);
        _navPosition += direction * step;
        _navVelocity = direction * speed;
    } else {
        _navVelocity = Vec3(0.f);
    }
    if (_updatePosition) transform()->SetPosition(_navPosition + Vec3(0.f, _baseOffset, 0.f));
    if (_updateRotation) Turn(_navVelocity, deltaSeconds);
    // Read after both writes, so that neither looks like an outside move at the next update.
    _writtenVersion = transform()->Version();
}

void NavMeshAgent::Turn(const Vec3& velocity, float deltaSeconds) {
    const Vec3 flat = Flat(velocity);
    // Below a speed of 0.01 the direction means little, so the agent keeps its heading.
    if (glm::dot(flat, flat) < kTurnMinSqrSpeed) return;
    Transform& t = *transform();
    const Quat current = t.Rotation();
    const Quat target = math::LookRotation(glm::normalize(flat), math::kUp);
    // A quaternion and its negative are the same rotation, so the sign is dropped to measure the
    // shorter way. The limit of 1 keeps rounding from giving acos a value outside its range.
    const float cosHalf = std::min(1.f, std::fabs(glm::dot(current, target)));
    const float angle = glm::degrees(2.f * std::acos(cosHalf));
    const float step = _angularSpeed * deltaSeconds;
    // With 90 degrees to go, 120 degrees per second and 0.1 s, the step is 12 degrees and the
    // blend 0.13. A step that covers the rest lands exactly on the target, and an angle of 0 never
    // reaches the division.
    t.SetRotation(angle <= step || angle <= 0.f ? target : glm::slerp(current, target, step / angle));
}

}  // namespace qv

QV_REGISTER_COMPONENT(qv::NavMeshAgent)
