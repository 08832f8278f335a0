#include "engine/nav/NavMeshAgent.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/nav/detail/NavScene.h"

namespace qv {
namespace {

constexpr int kMaxCorners = 64;

std::string Where(const Vec3& p) {
    char text[64];
    std::snprintf(text, sizeof(text), "(%.2f, %.2f, %.2f)", static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z));
    return text;
}

Vec3 FromDetour(const float* v) {
    return Vec3(v[0], v[1], v[2]);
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
    _hasNavPosition = false;  // the transform says where it starts
    NavigationWorld::Get().For(*gameObject()->GetScene()).Add(*this);
}

void NavMeshAgent::OnDisable() {
    if (_nav) _nav->Remove(*this);
    _hasPath = false;
    _pathFailed = false;
    _status = NavPathStatus::Invalid;
}

// ---- settings -----------------------------------------------------------------------------------------

void NavMeshAgent::SetSpeed(float speed) {
    _speed = std::max(0.f, speed);
    PushParameters();
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    _acceleration = std::max(0.f, acceleration);
    PushParameters();
}

void NavMeshAgent::SetRadius(float radius) {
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
    if (brake == _braking) return;
    _braking = brake;
    PushParameters();
}

void NavMeshAgent::PushParameters() {
    if (_crowdIndex < 0 || !_nav || !_nav->Crowd()) return;
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = std::max(_radius, 0.01f);
    p.height = std::max(_height, 0.01f);
    p.maxAcceleration = _acceleration;
    p.maxSpeed = _braking ? 0.f : _speed;
    p.collisionQueryRange = _avoidance ? p.radius * 6.f : 0.f;
    p.pathOptimizationRange = p.radius * 30.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (_avoidance && !_approaching) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    _nav->Crowd()->updateAgentParameters(_crowdIndex, &p);
}

// ---- paths --------------------------------------------------------------------------------------------

bool NavMeshAgent::SetDestination(const Vec3& target) {
    _requested = target;
    if (!_nav) {
        Log::Error("SetDestination on a NavMeshAgent that is not enabled", this);
        return false;
    }
    if (!_nav->EnsureBuilt()) {
        _nav->ReportNoMesh(this);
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

// Finds the whole path now and hands it to the crowd as the agent's corridor, so nothing waits for the
// crowd's own (spread over frames) planning.
bool NavMeshAgent::Plan(const Vec3& target) {
    dtCrowd& crowd = *_nav->Crowd();
    dtNavMeshQuery& query = *_nav->Query();
    dtCrowdAgent* ag = crowd.getEditableAgent(_crowdIndex);
    const dtPolyRef start = ag->corridor.getFirstPoly();
    detail::PlannedPath path;
    if (const char* why = _nav->Planner().Plan(start, FromDetour(ag->npos), target, path)) {
        Fail(why);
        return false;
    }
    const bool partial = path.partial;
    const Vec3 endPoint = path.end;
    ag->corridor.reset(start, ag->npos);
    ag->corridor.setCorridor(&endPoint.x, path.polys, path.count);
    ag->boundary.reset();
    ag->partial = partial;
    ag->targetRef = path.polys[path.count - 1];
    dtVcopy(ag->targetPos, &endPoint.x);
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.f;
    ag->targetPathqRef = DT_PATHQ_INVALID;
    // The corners the crowd would find, so that braking decisions before its next step see this path.
    ag->ncorners = ag->corridor.findCorners(ag->cornerVerts, ag->cornerFlags, ag->cornerPolys,
                                            DT_CROWDAGENT_MAX_CORNERS, &query, &_nav->Filter());
    _destination = endPoint;
    _hasPath = true;
    _pathFailed = false;
    _pathErrorReported = false;
    _status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    _remainingValid = false;
    return true;
}

void NavMeshAgent::Fail(const char* why) {
    _hasPath = false;
    _pathFailed = true;
    _status = NavPathStatus::Invalid;
    _remainingValid = false;
    if (_crowdIndex >= 0 && _nav && _nav->Crowd()) {
        _nav->Crowd()->resetMoveTarget(_crowdIndex);
        dtCrowdAgent* ag = _nav->Crowd()->getEditableAgent(_crowdIndex);
        dtVset(ag->vel, 0.f, 0.f, 0.f);
    }
    if (!why || _pathErrorReported) return;
    _pathErrorReported = true;
    Log::Error("NavMeshAgent cannot go to " + Where(_requested) + ": " + why + "; it stands still", this);
}

void NavMeshAgent::ResetPath() {
    _hasPath = false;
    _pathFailed = false;
    _status = NavPathStatus::Invalid;
    _remainingValid = false;
    if (_crowdIndex < 0 || !_nav || !_nav->Crowd()) return;
    _nav->Crowd()->resetMoveTarget(_crowdIndex);
    dtCrowdAgent* ag = _nav->Crowd()->getEditableAgent(_crowdIndex);
    dtVset(ag->vel, 0.f, 0.f, 0.f);
    dtVset(ag->nvel, 0.f, 0.f, 0.f);
    ag->ncorners = 0;
}

Vec3 NavMeshAgent::Destination() const {
    return _hasPath ? _destination : _navPosition;
}

float NavMeshAgent::RemainingDistance() const {
    if (!_hasPath || _crowdIndex < 0 || !_nav || !_nav->Crowd())
        return _pathFailed ? std::numeric_limits<float>::infinity() : 0.f;
    if (_remainingValid) return _remaining;
    float corners[kMaxCorners * 3];
    const int count = Corners(corners, kMaxCorners);
    _remaining = 0.f;
    for (int i = 1; i < count; ++i)
        _remaining += glm::distance(FromDetour(&corners[(i - 1) * 3]), FromDetour(&corners[i * 3]));
    if (count > 0) _remaining += glm::distance(FromDetour(&corners[(count - 1) * 3]), _destination);
    _remainingValid = true;
    return _remaining;
}

bool NavMeshAgent::GetPath(NavMeshPath& path) const {
    path.corners.clear();
    path.status = _hasPath ? _status : NavPathStatus::Invalid;
    if (!_hasPath || _crowdIndex < 0 || !_nav || !_nav->Crowd()) return false;
    float corners[kMaxCorners * 3];
    const int count = Corners(corners, kMaxCorners);
    for (int i = 0; i < count; ++i) path.corners.push_back(FromDetour(&corners[i * 3]));
    return count > 0;
}

// The straight path from the agent along its corridor: its current position first.
int NavMeshAgent::Corners(float* out, int max) const {
    const dtCrowdAgent* ag = _nav->Crowd()->getAgent(_crowdIndex);
    int count = 0;
    _nav->Query()->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                    ag->corridor.getPathCount(), out, nullptr, nullptr, &count, max);
    return count;
}

// Along the corners the crowd steers by (at most four ahead); reachesEnd tells whether they end the path.
float NavMeshAgent::CornerDistance(bool& reachesEnd) const {
    const dtCrowdAgent* ag = _nav->Crowd()->getAgent(_crowdIndex);
    reachesEnd = ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (ag->ncorners == 0) return glm::distance(FromDetour(ag->npos), _destination);
    float d = 0.f;
    Vec3 from = FromDetour(ag->npos);
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vec3 corner = FromDetour(&ag->cornerVerts[i * 3]);
        d += glm::distance(from, corner);
        from = corner;
    }
    return d;
}

Vec3 NavMeshAgent::Velocity() const {
    if (_crowdIndex < 0 || !_nav || !_nav->Crowd()) return Vec3(0.f);
    return FromDetour(_nav->Crowd()->getAgent(_crowdIndex)->vel);
}

}  // namespace qv

QV_REGISTER_COMPONENT(qv::NavMeshAgent)
