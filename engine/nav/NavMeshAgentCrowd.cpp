// NavMeshAgent's side of its scene's crowd: its parameters and corridor in the crowd, being placed and
// taken out, following code that moves its transform, braking, and writing back where the crowd moved it.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/detail/NavScene.h"

namespace qv {
namespace {

constexpr int kMaxAgentCorners = 64;
// How far, in radii, an agent walks between two looks for shortcuts along its path. Every frame finds the
// same shortcuts a few centimetres sooner, at the price of a ray cast per agent and frame.
constexpr float kShortcutRadii = 1.f;

Vec3 FromDetour(const float* v) {
    return Vec3(v[0], v[1], v[2]);
}

}  // namespace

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
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
    if (_shortcuts) p.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
    if (_avoidance && !_approaching) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    _nav->Crowd()->updateAgentParameters(_crowdIndex, &p);
}

// ---- paths --------------------------------------------------------------------------------------------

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
    // The walls around the agent (its local boundary) stay as they are: they follow where it stands,
    // which a new path does not change; the crowd refreshes them as it walks.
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
    _planned = target;
    _hasPath = true;
    _pathFailed = false;
    _pathErrorReported = false;
    _status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    _remainingValid = false;
    return true;
}

bool NavMeshAgent::Follows(const Vec3& target) const {
    if (!_hasPath || target != _planned || _crowdIndex < 0) return false;
    const dtCrowdAgent* ag = _nav->Crowd()->getAgent(_crowdIndex);
    // The crowd replans on its own when a path breaks; then its target is no longer the one planned.
    const float* end = ag->corridor.getTarget();
    return ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->targetReplan && end[0] == _destination.x &&
           end[1] == _destination.y && end[2] == _destination.z;
}

// Zeroes the velocity outright, so the agent halts at once instead of slowing down as it does when
// braking.
void NavMeshAgent::StopInCrowd(bool forgetCorners) {
    if (_crowdIndex < 0 || !_nav || !_nav->Crowd()) return;
    _nav->Crowd()->resetMoveTarget(_crowdIndex);
    dtCrowdAgent* ag = _nav->Crowd()->getEditableAgent(_crowdIndex);
    dtVset(ag->vel, 0.f, 0.f, 0.f);
    if (!forgetCorners) return;
    dtVset(ag->nvel, 0.f, 0.f, 0.f);
    ag->ncorners = 0;
}

// The sum is cached, since finding the corners runs a mesh query. Whatever moves the agent or
// changes its path clears _remainingValid.
float NavMeshAgent::RemainingDistance() const {
    if (!_hasPath || _crowdIndex < 0 || !_nav || !_nav->Crowd())
        return _pathFailed ? std::numeric_limits<float>::infinity() : 0.f;
    if (_remainingValid) return _remaining;
    float corners[kMaxAgentCorners * 3];
    const int count = Corners(corners, kMaxAgentCorners);
    _remaining = 0.f;
    for (int i = 1; i < count; ++i)
        _remaining += glm::distance(FromDetour(&corners[(i - 1) * 3]), FromDetour(&corners[i * 3]));
    // Adds 0 when the last corner is the end. If the list was cut at kMaxAgentCorners, the rest
    // counts as one straight line, so the result can be too short but not too long.
    if (count > 0) _remaining += glm::distance(FromDetour(&corners[(count - 1) * 3]), _destination);
    _remainingValid = true;
    return _remaining;
}

bool NavMeshAgent::GetPath(NavMeshPath& path) const {
    // Emptied before any test, so a caller that gets false is not left with corners from an
    // earlier call.
    path.corners.clear();
    path.status = _hasPath ? _status : NavPathStatus::Invalid;
    if (!_hasPath || _crowdIndex < 0 || !_nav || !_nav->Crowd()) return false;
    float corners[kMaxAgentCorners * 3];
    const int count = Corners(corners, kMaxAgentCorners);
    for (int i = 0; i < count; ++i) path.corners.push_back(FromDetour(&corners[i * 3]));
    return count > 0;
}

// The straight path from the agent along its corridor: its current position first.
int NavMeshAgent::Corners(float* out, int max) const {
    // Callers have already checked the index and the crowd. The count stays 0 if the query fails.
    const dtCrowdAgent* ag = _nav->Crowd()->getAgent(_crowdIndex);
    int count = 0;
    _nav->Query()->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                    ag->corridor.getPathCount(), out, nullptr, nullptr, &count, max);
    return count;
}

// Along the corners the crowd steers by (at most four ahead); reachesEnd tells whether they end the path.
float NavMeshAgent::CornerDistance(bool& reachesEnd) const {
    const dtCrowdAgent* ag = _nav->Crowd()->getAgent(_crowdIndex);
    // The corners are only the next few, so their length is the distance to the end only if the
    // last one carries the end flag. With corners 3 and then 4 units apart the result is 7.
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

// ---- crowd life ---------------------------------------------------------------------------------------

void NavMeshAgent::Placed(int crowdIndex) {
    _crowdIndex = crowdIndex;
    _offMeshReported = false;
    dtCrowdAgent* ag = _nav->Crowd()->getEditableAgent(crowdIndex);
    dtVcopy(ag->vel, &_navVelocity.x);
    _navPosition = FromDetour(ag->npos);
    _hasNavPosition = true;
    _shortcuts = true;
    PushParameters();
    if (_hasPath) Plan(_requested);  // a new mesh or crowd: the same way anew
    WriteTransform(0.f);
}

// Must run while the old crowd still exists, as it saves place and velocity from it. The path
// flags stay set, which is what makes Placed plan again.
void NavMeshAgent::Unplace() {
    if (_crowdIndex >= 0 && _nav && _nav->Crowd()) {
        const dtCrowdAgent* ag = _nav->Crowd()->getAgent(_crowdIndex);
        _navPosition = FromDetour(ag->npos);
        _navVelocity = FromDetour(ag->vel);
        _hasNavPosition = true;
    }
    _crowdIndex = -1;
    _remainingValid = false;
}

bool NavMeshAgent::Warp(const Vec3& position) {
    if (!_nav || !_nav->EnsureBuilt()) return false;
    // Outside the crowd the point is stored as the wanted place and Place tries to add the agent;
    // the index tells whether that worked.
    if (_crowdIndex < 0) {
        _navPosition = position;
        _hasNavPosition = true;
        _nav->Place(*this);
        return _crowdIndex >= 0;
    }
    unsigned int ref = 0;
    Vec3 point;
    // The search box grows with the agent: a radius of 0.5 gives a reach of 2, one of 1.5 gives 3.
    // If no mesh lies in it, the agent is left untouched.
    const float reach = std::max(2.f, 2.f * _radius);
    if (!_nav->Nearest(position, Vec3(reach, std::max(4.f, 2.f * _height), reach), ref, point)) return false;
    dtCrowdAgent* ag = _nav->Crowd()->getEditableAgent(_crowdIndex);
    ag->corridor.reset(ref, &point.x);
    ag->boundary.reset();
    dtVcopy(ag->npos, &point.x);
    dtVset(ag->vel, 0.f, 0.f, 0.f);
    dtVset(ag->nvel, 0.f, 0.f, 0.f);
    dtVset(ag->dvel, 0.f, 0.f, 0.f);
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    ag->ncorners = 0;
    _navPosition = point;
    _remainingValid = false;
    // Comes after the corridor reset, because Plan starts from the corridor's first polygon. If no
    // way leads on, the path is dropped but the warp still counts as done.
    if (_hasPath) Plan(_requested);
    WriteTransform(0.f);
    return true;
}

void NavMeshAgent::BeforeCrowdUpdate() {
    if (_crowdIndex < 0) return;
    if (_updatePosition && transform()->Version() != _writtenVersion)
        Warp(transform()->Position() - Vec3(0.f, _baseOffset, 0.f));
    bool brake = _isStopped, approach = false;
    if (_hasPath) {
        bool reachesEnd = false;
        const float d = CornerDistance(reachesEnd);
        brake = brake || (reachesEnd && _stoppingDistance > 0.f && d <= _stoppingDistance);
        // Steering away from walls would keep it hovering short of an end that lies at a wall.
        approach = reachesEnd && d < 2.f * _radius;
    }
    if (brake != _braking || approach != _approaching) {
        _braking = brake;
        _approaching = approach;
        PushParameters();
    }
    PlanShortcuts();
}

void NavMeshAgent::PlanShortcuts() {
    dtCrowdAgent* ag = _nav->Crowd()->getEditableAgent(_crowdIndex);
    const float dx = ag->npos[0] - _shortcutsFrom.x, dz = ag->npos[2] - _shortcutsFrom.z;
    const float step = kShortcutRadii * _radius;
    _shortcuts = dx * dx + dz * dz >= step * step;
    if (_shortcuts) {
        _shortcutsFrom = FromDetour(ag->npos);
        ag->params.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
    } else {
        ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OPTIMIZE_VIS);
    }
}

// Runs once the crowd has moved, so the transform and the cached place show this step's result.
void NavMeshAgent::AfterCrowdUpdate(float deltaSeconds) {
    if (_crowdIndex < 0) return;
    const dtCrowdAgent* ag = _nav->Crowd()->getAgent(_crowdIndex);
    _navPosition = FromDetour(ag->npos);
    _navVelocity = FromDetour(ag->vel);
    _remainingValid = false;
    WriteTransform(deltaSeconds);
}

}  // namespace qv
