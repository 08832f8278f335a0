// NavMeshAgent's settings, requests and bookkeeping; its crowd side is NavMeshAgentCrowd.cpp.
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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

// Squared, so it stands for 0.01 units per second; below that the velocity gives no usable heading
// and the agent keeps its rotation.
constexpr float kTurnMinSqrSpeed = 1e-4f;

// The turn about the up axis that faces forward along (x, 0, z): the rotation half way between forward
// and that direction, which needs no trigonometry.
Quat FacingYaw(float x, float z) {
    const float length = std::sqrt(x * x + z * z);
    // A yaw by angle a is the quaternion (cos a/2, 0, sin a/2, 0), and (1 + cos a, sin a) is a
    // multiple of that pair, so normalizing is enough. For x = 1, z = 0 both are 1, which gives
    // 0.707 each: a quarter turn. The caller must not pass a zero direction, as length divides.
    const float w = 1.f + z / length, y = x / length;
    const float norm = std::sqrt(w * w + y * y);
    if (norm < 1e-6f) return Quat(0.f, 0.f, 1.f, 0.f);  // straight back: half a turn
    return Quat(w / norm, 0.f, y / norm, 0.f);
}

std::string Where(const Vec3& p) {
    char text[64];
    // Huge coordinates are cut off at the buffer's end rather than written past it.
    std::snprintf(text, sizeof(text), "(%.2f, %.2f, %.2f)", static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z));
    return text;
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

NavMeshAgent::~NavMeshAgent() {
    if (_nav) _nav->Remove(*this);
}

void NavMeshAgent::OnEnable() {
    // Cleared before Add, because PlacementPosition prefers a remembered mesh position over the
    // transform.
    _hasNavPosition = false;  // the transform says where it starts
    NavigationWorld::Get().For(*gameObject()->GetScene()).Add(*this);
}

void NavMeshAgent::OnDisable() {
    if (_nav) _nav->Remove(*this);
    _hasPath = false;
    // Otherwise RemainingDistance would stay infinite after a failed request. _isStopped is kept,
    // so a stopped agent is still stopped when enabled again.
    _pathFailed = false;
    _status = NavPathStatus::Invalid;
}

// ---- settings -----------------------------------------------------------------------------------------

void NavMeshAgent::SetSpeed(float speed) {
    _speed = std::max(0.f, speed);
    // Does nothing while the agent is outside the crowd; Placed pushes all settings again, so
    // earlier changes are not lost. While braking the crowd gets 0 instead of this speed.
    PushParameters();
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    _acceleration = std::max(0.f, acceleration);
    PushParameters();
}

void NavMeshAgent::SetRadius(float radius) {
    // Zero is kept here, but PushParameters gives the crowd at least 0.01. The radius also scales
    // its ranges: 0.5 makes agents look 3 units around for others.
    _radius = std::max(0.f, radius);
    PushParameters();
}

void NavMeshAgent::SetHeight(float height) {
    _height = std::max(0.f, height);
    PushParameters();
}

void NavMeshAgent::SetAvoidance(bool avoidance) {
    _avoidance = avoidance;
    PushParameters();
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    _isStopped = stopped;
    const bool brake = stopped;
    // _braking is what the crowd was last told. BeforeCrowdUpdate works it out again each update,
    // adding the stopping distance.
    if (brake == _braking) return;
    _braking = brake;
    PushParameters();
}

// ---- paths --------------------------------------------------------------------------------------------

bool NavMeshAgent::SetDestination(const Vec3& target) {
    // Stored before the checks because Fail names it in its message and Placed plans to it again
    // after a rebuild.
    _requested = target;
    if (!_nav) {
        Log::Error("SetDestination on a NavMeshAgent that is not enabled", this);
        return false;
    }
    if (!_nav->EnsureBuilt()) {
        _nav->ReportNoMesh(this);
        // The reason was just reported, so null keeps Fail from logging a second one.
        Fail(nullptr);
        return false;
    }
    if (_crowdIndex < 0) {
        ReportOffMesh();
        Fail(nullptr);
        return false;
    }
    // Chasers ask for the same point frame after frame: the path to it is already being walked.
    if (Follows(target)) return true;
    return Plan(target);
}

void NavMeshAgent::Fail(const char* why) {
    ForgetPath(true);
    if (!why || _pathErrorReported) return;
    // Stays set until a Plan succeeds, so a request repeated every frame logs once.
    _pathErrorReported = true;
    Log::Error("NavMeshAgent cannot go to " + Where(_requested) + ": " + why + "; it stands still", this);
}

void NavMeshAgent::ResetPath() {
    ForgetPath(false);
}

void NavMeshAgent::ForgetPath(bool failed) {
    _hasPath = false;
    _pathFailed = failed;
    _status = NavPathStatus::Invalid;
    _remainingValid = false;
    // A failure leaves the crowd's corners and nvel in place; a plain reset clears them too.
    StopInCrowd(!failed);
}

Vec3 NavMeshAgent::Destination() const {
    return _hasPath ? _destination : _navPosition;
}

// ---- place --------------------------------------------------------------------------------------------

Vec3 NavMeshAgent::PlacementPosition() const {
    // Takes off the offset that WriteTransform adds: with an offset of 1, an object at height 3
    // stands on the mesh at 2.
    return _hasNavPosition ? _navPosition : transform()->Position() - Vec3(0.f, _baseOffset, 0.f);
}

void NavMeshAgent::ReportOffMesh() {
    if (_offMeshReported) return;
    _offMeshReported = true;
    Log::Error("NavMeshAgent at " + Where(PlacementPosition()) + " is not on the navigation mesh of scene '" +
                   gameObject()->GetScene()->Name() + "': it stands still",
               this);
}

void NavMeshAgent::WriteTransform(float turnSeconds) {
    if (_updatePosition) transform()->SetPosition(_navPosition + Vec3(0.f, _baseOffset, 0.f));
    if (_updateRotation && turnSeconds > 0.f) Turn(_navVelocity, turnSeconds);
    // Read after both writes. BeforeCrowdUpdate takes any other version for a move from code and
    // warps the agent, which would zero its velocity.
    _writtenVersion = transform()->Version();
}

// Towards the horizontal velocity, at most _angularSpeed degrees per second.
void NavMeshAgent::Turn(const Vec3& velocity, float deltaSeconds) {
    const float sqr = velocity.x * velocity.x + velocity.z * velocity.z;
    if (sqr < kTurnMinSqrSpeed) return;
    Transform& t = *transform();
    const Quat target = FacingYaw(velocity.x, velocity.z);
    const Quat current = t.Rotation();
    // The dot product is the cosine of half the angle between the two. q and -q are the same
    // rotation, hence fabs; min keeps rounding from pushing it above 1.
    const float cosHalf = std::min(1.f, std::fabs(glm::dot(current, target)));
    if (cosHalf >= 1.f) {
        if (current != target) t.SetRotation(target);
        return;
    }
    const float step = _angularSpeed * deltaSeconds;
    // Sine and cosine are worked out only when the step changes. At 120 degrees per second and
    // 0.02 s the step is 2.4 degrees, its half 1.2, the cosine about 0.9998.
    if (step != _turnStep) {
        // The step's half angle, as quaternions use it; beyond a half turn every turn fits in one step.
        const float half = std::min(glm::radians(step) * 0.5f, glm::half_pi<float>());
        _turnStep = step;
        _turnCos = std::cos(half);
        _turnSin = std::sin(half);
    }
    // A larger cosine means a smaller angle.
    if (cosHalf >= _turnCos) {
        t.SetRotation(target);  // within one step
        return;
    }
    if (current.x == 0.f && current.z == 0.f) {
        // Turned about up only, as agents are: one step about up, the short way round.
        const Quat towards = glm::conjugate(current) * target;
        // The sign of y * w is the same for q and -q. With 90 degrees left to turn the negative
        // way, w = 0.707 and y = -0.707, so way is -1.
        const float way = towards.y * towards.w >= 0.f ? 1.f : -1.f;
        t.SetRotation(glm::normalize(current * Quat(_turnCos, 0.f, way * _turnSin, 0.f)));
        return;
    }
    // For a tilted object: 90 degrees apart with a step of 2.4 moves about 0.027 of the way.
    // cosHalf is below 1 here, so angle is not zero.
    const float angle = glm::degrees(2.f * std::acos(cosHalf));
    t.SetRotation(glm::slerp(current, target, step / angle));
}

}  // namespace qv
