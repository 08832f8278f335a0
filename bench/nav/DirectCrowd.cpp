/*
 * Drives DetourCrowd with no engine layer between, as a baseline to time against. The constructor
 * builds the mesh first, since the query and the crowd are both initialised on it, and throws when
 * the mesh or the crowd cannot be made. Add and Request snap world points to the nearest polygon
 * before handing them to the crowd. Frame then steps the crowd, reads each agent back and sends
 * those that have arrived through Request again.
 */
#include "bench/nav/DirectCrowd.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace qv::bench {
namespace {

constexpr int kQueryNodes = 2048;
// Half sizes: a point snaps to a polygon within 2 units sideways and 4 up or down.
const float kExtents[3] = {2.f, 4.f, 2.f};

}  // namespace

void DirectCrowd::Free::operator()(dtNavMesh* p) const {
    dtFreeNavMesh(p);
}
void DirectCrowd::Free::operator()(dtNavMeshQuery* p) const {
    dtFreeNavMeshQuery(p);
}
void DirectCrowd::Free::operator()(dtCrowd* p) const {
    dtFreeCrowd(p);
}

DirectCrowd::DirectCrowd(const detail::NavBuildSettings& settings,
                         const std::vector<detail::SolidShape>& solids, const Agents& agents, int capacity,
                         uint32_t seed)
    : _params(agents), _random(seed) {
    std::string error;
    _mesh.reset(detail::BuildNavMesh(settings, solids, error));
    if (!_mesh) throw std::runtime_error("yardstick mesh: " + error);
    _query.reset(dtAllocNavMeshQuery());
    _query->init(_mesh.get(), kQueryNodes);
    _crowd.reset(dtAllocCrowd());
    // The engine's neighbour grid and avoidance quality.
    if (!_crowd->init(capacity, 2.f * agents.radius, _mesh.get()))
        throw std::runtime_error("yardstick crowd did not start");
    dtObstacleAvoidanceParams avoidance;
    // Copying profile 0 first keeps the fields not set below at Detour's own values.
    std::memcpy(&avoidance, _crowd->getObstacleAvoidanceParams(0), sizeof(avoidance));
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    _crowd->setObstacleAvoidanceParams(0, &avoidance);
}

// Members are destroyed in reverse order, so the crowd and query go before the mesh they point
// into.
DirectCrowd::~DirectCrowd() = default;

bool DirectCrowd::Add(const Vec3& start, const Vec3& target) {
    dtCrowdAgentParams p;
    // Zeroing also selects query filter 0 and avoidance profile 0, the one tuned in the
    // constructor.
    std::memset(&p, 0, sizeof(p));
    p.radius = _params.radius;
    p.height = _params.height;
    p.maxAcceleration = _params.acceleration;
    p.maxSpeed = _params.speed;
    // With a radius of 0.4 this is 2.4 units, and the path range below is 12.
    p.collisionQueryRange = p.radius * 6.f;
    p.pathOptimizationRange = p.radius * 30.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE;
    dtPolyRef ref = 0;
    float nearest[3];
    _query->findNearestPoly(&start.x, kExtents, _crowd->getFilter(0), &ref, nearest);
    if (!ref) return false;
    const int index = _crowd->addAgent(nearest, &p);
    if (index < 0) return false;
    _agents.push_back({index, target});
    return Request(static_cast<int>(_agents.size()) - 1, target);
}

bool DirectCrowd::Request(int member, const Vec3& target) {
    dtPolyRef ref = 0;
    float nearest[3];
    _query->findNearestPoly(&target.x, kExtents, _crowd->getFilter(0), &ref, nearest);
    if (!ref) return false;
    // Keeps the snapped point, so that Frame measures arrival against a place on the mesh.
    _agents[static_cast<size_t>(member)].target = Vec3(nearest[0], nearest[1], nearest[2]);
    return _crowd->requestMoveTarget(_agents[static_cast<size_t>(member)].index, ref, nearest);
}

void DirectCrowd::Frame(float seconds, Vec3 (*nextTarget)(const Vec3& from, std::mt19937& random)) {
    _crowd->update(seconds, nullptr);
    _checksum = Vec3(0.f);
    for (size_t i = 0; i < _agents.size(); ++i) {
        const dtCrowdAgent* ag = _crowd->getAgent(_agents[i].index);
        const Vec3 position(ag->npos[0], ag->npos[1], ag->npos[2]);
        const Vec3 velocity(ag->vel[0], ag->vel[1], ag->vel[2]);
        _checksum += position + velocity;
        // A target requested here is first acted on by the next update.
        if (glm::distance(position, _agents[i].target) < 1.f)
            Request(static_cast<int>(i), nextTarget(position, _random));
    }
}

}  // namespace qv::bench
