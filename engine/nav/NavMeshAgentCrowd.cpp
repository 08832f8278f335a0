// NavMeshAgent's side of its scene's crowd: being placed and taken out, following code that moves its
// transform, braking, and writing back where the crowd moved it.
#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/detail/NavScene.h"

namespace qv {
namespace {
constexpr float kTurnMinSqrSpeed = 1e-4f;
}

Vec3 NavMeshAgent::PlacementPosition() const {
    return _hasNavPosition ? _navPosition : transform()->Position() - Vec3(0.f, _baseOffset, 0.f);
}

void NavMeshAgent::Placed(int crowdIndex) {
    _crowdIndex = crowdIndex;
    _offMeshReported = false;
    dtCrowdAgent* ag = _nav->Crowd()->getEditableAgent(crowdIndex);
    dtVcopy(ag->vel, &_navVelocity.x);
    _navPosition = Vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
    _hasNavPosition = true;
    PushParameters();
    if (_hasPath) Plan(_requested);  // a new mesh or crowd: the same way anew
    if (_updatePosition) transform()->SetPosition(_navPosition + Vec3(0.f, _baseOffset, 0.f));
    _writtenVersion = transform()->Version();
}

void NavMeshAgent::Unplace() {
    if (_crowdIndex >= 0 && _nav && _nav->Crowd()) {
        const dtCrowdAgent* ag = _nav->Crowd()->getAgent(_crowdIndex);
        _navPosition = Vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
        _navVelocity = Vec3(ag->vel[0], ag->vel[1], ag->vel[2]);
        _hasNavPosition = true;
    }
    _crowdIndex = -1;
    _remainingValid = false;
}

void NavMeshAgent::ReportOffMesh() {
    if (_offMeshReported) return;
    _offMeshReported = true;
    const Vec3 p = PlacementPosition();
    char where[64];
    std::snprintf(where, sizeof(where), "(%.2f, %.2f, %.2f)", static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z));
    Log::Error(std::string("NavMeshAgent at ") + where + " is not on the navigation mesh of scene '" +
                   gameObject()->GetScene()->Name() + "': it stands still",
               this);
}

bool NavMeshAgent::Warp(const Vec3& position) {
    if (!_nav || !_nav->EnsureBuilt()) return false;
    if (_crowdIndex < 0) {
        _navPosition = position;
        _hasNavPosition = true;
        _nav->Place(*this);
        return _crowdIndex >= 0;
    }
    unsigned int ref = 0;
    Vec3 point;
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
    if (_hasPath) Plan(_requested);
    if (_updatePosition) transform()->SetPosition(point + Vec3(0.f, _baseOffset, 0.f));
    _writtenVersion = transform()->Version();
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
}

void NavMeshAgent::AfterCrowdUpdate(float deltaSeconds) {
    if (_crowdIndex < 0) return;
    const dtCrowdAgent* ag = _nav->Crowd()->getAgent(_crowdIndex);
    _navPosition = Vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
    _navVelocity = Vec3(ag->vel[0], ag->vel[1], ag->vel[2]);
    _remainingValid = false;
    if (_updatePosition) transform()->SetPosition(_navPosition + Vec3(0.f, _baseOffset, 0.f));
    if (_updateRotation) Turn(_navVelocity, deltaSeconds);
    _writtenVersion = transform()->Version();
}

// Towards the horizontal velocity, at most _angularSpeed degrees per second.
void NavMeshAgent::Turn(const Vec3& velocity, float deltaSeconds) {
    const Vec3 flat(velocity.x, 0.f, velocity.z);
    if (glm::dot(flat, flat) < kTurnMinSqrSpeed) return;
    Transform& t = *transform();
    const Quat current = t.Rotation();
    const Quat target = math::LookRotation(glm::normalize(flat), math::kUp);
    const float cosHalf = std::min(1.f, std::fabs(glm::dot(current, target)));
    const float angle = glm::degrees(2.f * std::acos(cosHalf));
    const float step = _angularSpeed * deltaSeconds;
    t.SetRotation(angle <= step || angle <= 0.f ? target : glm::slerp(current, target, step / angle));
}

}  // namespace qv
