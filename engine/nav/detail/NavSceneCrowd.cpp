// A scene's navigation on Recast/Detour: the mesh built from its marked geometry, the query over it, and
// the crowd that moves its agents around each other and its obstacles.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/detail/GeometryCollector.h"
#include "engine/nav/detail/NavMeshBuilder.h"
#include "engine/nav/detail/NavScene.h"

namespace qv::detail {
namespace {

// Each update first rebuilds a mesh marked dirty, then lets the agents hand in their inputs,
// retries agents without a slot, copies the obstacles in, steps the crowd and lets the agents read
// their results back. A member's _crowdIndex is its slot in the crowd and is negative while it
// waits. MakeMesh has to succeed before StartCrowd, because the crowd is initialised on the mesh.
// _placed counts the slots taken and _capacity the slots there are; when they run out, Place
// starts a crowd of twice the size.
constexpr int kMinCapacity = 32;
// Bounds the nodes one search may open; a search that needs more ends with a partial path.
constexpr int kQueryNodes = 2048;

// Bounds limit the build only when both x and z have a size. A size of (20, 0, 10) around the
// origin keeps x from -10 to 10 and z from -5 to 5, at any height. The sign of a size does not
// matter.
NavBuildSettings SettingsOf(const NavMeshSurface& s) {
    NavBuildSettings b;
    b.agentRadius = s.AgentRadius();
    b.agentHeight = s.AgentHeight();
    b.agentMaxClimb = s.AgentMaxClimb();
    b.agentMaxSlope = s.AgentMaxSlope();
    b.cellSize = s.CellSize();
    b.cellHeight = s.CellHeight();
    b.minRegionArea = s.MinRegionArea();
    const Vec3 size = glm::abs(s.BoundsSize());
    b.limitBounds = size.x > 0.f && size.z > 0.f;
    b.boundsMin = s.BoundsCenter() - 0.5f * size;
    b.boundsMax = s.BoundsCenter() + 0.5f * size;
    if (size.y <= 0.f) {
        b.boundsMin.y = -1e30f;
        b.boundsMax.y = 1e30f;
    }
    return b;
}

// 33 gives 64, 32 stays 32, and zero or less gives 1.
int RoundUpToPowerOfTwo(int n) {
    int p = 1;
    while (p < n) p <<= 1;
    return p;
}

// Not walking: the crowd neither moves it nor pushes it, yet every agent near it steers around it.
void CopyToCrowd(dtCrowd& crowd, int index, const NavMeshObstacle& obstacle) {
    dtCrowdAgent* agent = crowd.getEditableAgent(index);
    if (!agent) return;
    const Vec3 position = obstacle.transform()->Position();
    const Vec3 velocity = obstacle.Velocity();
    // addAgent leaves a slot walking when it finds a polygon nearby, so the state is forced on
    // every copy. The position below goes straight into npos without being snapped to the mesh.
    agent->state = DT_CROWDAGENT_STATE_INVALID;
    agent->params.radius = obstacle.Radius();
    agent->params.height = obstacle.Height();
    dtVcopy(agent->npos, &position.x);
    // Avoidance reads a neighbour's actual and desired velocity; with both set to the obstacle's
    // own, agents steer for where it is heading.
    dtVcopy(agent->vel, &velocity.x);
    dtVcopy(agent->dvel, &velocity.x);
    dtVcopy(agent->nvel, &velocity.x);
}

}  // namespace

// Detour allocates these objects with its own allocator, so they must go back through its free
// functions and not through delete.
void NavScene::DetourFree::operator()(dtNavMesh* p) const {
    dtFreeNavMesh(p);
}
void NavScene::DetourFree::operator()(dtNavMeshQuery* p) const {
    dtFreeNavMeshQuery(p);
}
void NavScene::DetourFree::operator()(dtCrowd* p) const {
    dtFreeCrowd(p);
}

// The filter exists from the start, so Filter() can be dereferenced before there is a mesh.
NavScene::NavScene(Scene& scene) : _scene(&scene), _filter(std::make_unique<dtQueryFilter>()) {}

// Members keep a pointer to this object and call Remove through it when they are destroyed, so
// they must forget it first.
NavScene::~NavScene() {
    Detach();
}

const dtQueryFilter& NavScene::Filter() const {
    return *_filter;
}

int NavScene::PolygonCount() const {
    if (!_mesh) return 0;
    const dtNavMesh& m = *_mesh;
    int count = 0;
    // getMaxTiles is the number of tile slots; a free slot has no header.
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = m.getTile(i); tile && tile->header) count += tile->header->polyCount;
    return count;
}

// Needs a surface. The planner keeps raw pointers to the mesh, query and filter, so it is reset as
// soon as these are replaced.
void NavScene::MakeMesh() {
    std::vector<SolidShape> solids;
    CollectSolids(*_scene, _surface->CollectObjects(), solids);
    std::string error;
    // Taken after the solids are collected, so the logged time leaves the collecting out.
    const double start = Time::SteadySeconds();
    _mesh.reset(BuildNavMesh(SettingsOf(*_surface), solids, error));
    if (!_mesh) {
        Log::Error("The navigation mesh of scene '" + _scene->Name() + "' was not built: " + error, _surface);
        return;
    }
    _query.reset(dtAllocNavMeshQuery());
    _query->init(_mesh.get(), kQueryNodes);
    _planner.Reset(_mesh.get(), _query.get(), _filter.get());
    // A later loss of the mesh is reported again.
    _noMeshReported = false;
    CacheDebugGeometry();
    Log::Info("Navigation mesh of scene '" + _scene->Name() + "': " + std::to_string(PolygonCount()) +
                  " polygons from " + std::to_string(solids.size()) + " solids in " +
                  std::to_string(static_cast<int>((Time::SteadySeconds() - start) * 1000.0)) + " ms",
              _surface);
}

bool NavScene::StartCrowd() {
    const int members = static_cast<int>(_agents.size() + _obstacles.size());
    // The old capacity takes part, so a crowd never shrinks and a doubling by AddToCrowd carries
    // over. 40 members in a first crowd give 64 slots.
    _capacity = RoundUpToPowerOfTwo(std::max({kMinCapacity, _capacity, members}));
    float maxRadius = _surface ? _surface->AgentRadius() : 0.5f;
    for (const NavMeshAgent* a : _agents) maxRadius = std::max(maxRadius, a->Radius());
    for (const NavMeshObstacle* o : _obstacles) maxRadius = std::max(maxRadius, o->Radius());
    _crowd.reset(dtAllocCrowd());
    // The crowd makes its neighbour grid cells three times this wide: twice the radius makes them as
    // wide as an agent's neighbour range (six radii), which scans fewest cells.
    if (!_crowd->init(_capacity, std::max(2.f * maxRadius, 0.1f), _mesh.get())) {
        Log::Error("The crowd of scene '" + _scene->Name() + "' could not start", _surface);
        _crowd.reset();
        return false;
    }
    // Medium quality: sampling enough directions to pass in the open, cheap enough for hundreds.
    dtObstacleAvoidanceParams avoidance;
    // Starts from the crowd's defaults, so the fields not set below keep usable values.
    std::memcpy(&avoidance, _crowd->getObstacleAvoidanceParams(0), sizeof(avoidance));
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    _crowd->setObstacleAvoidanceParams(0, &avoidance);
    return true;
}

// Returns the slot, -1 when the crowd refuses, or -2 when it is full. With 32 of 32 slots taken,
// the capacity becomes 64 before -2 is returned, and StartCrowd then allocates that many.
int NavScene::AddToCrowd(const Vec3& position, float radius, float height) {
    if (_placed >= _capacity) {
        _capacity *= 2;
        return -2;  // the caller starts over in a bigger crowd
    }
    dtCrowdAgentParams p;
    // Zero also selects avoidance set 0, the one StartCrowd tunes.
    std::memset(&p, 0, sizeof(p));
    p.radius = std::max(radius, 0.01f);
    p.height = std::max(height, 0.01f);
    p.maxAcceleration = 1.f;
    p.collisionQueryRange = p.radius * 8.f;
    p.pathOptimizationRange = p.radius * 30.f;
    const int index = _crowd->addAgent(&position.x, &p);
    if (index >= 0) ++_placed;
    return index;
}

// Ignores members that were never placed, so _placed falls only for slots really given up.
void NavScene::LeaveCrowd(int crowdIndex) {
    if (crowdIndex < 0 || !_crowd) return;
    _crowd->removeAgent(crowdIndex);
    --_placed;
}

void NavScene::Place(NavMeshAgent& agent) {
    if (!_crowd || agent._crowdIndex >= 0) return;
    const Vec3 at = agent.PlacementPosition();
    // A radius of 0.5 and a height of 2 search 2 to each side and 4 up and down.
    const float reach = std::max(2.f, 2.f * agent.Radius());
    unsigned int ref = 0;
    Vec3 point;
    if (!Nearest(at, Vec3(reach, std::max(4.f, 2.f * agent.Height()), reach), ref, point)) {
        agent.ReportOffMesh();
        return;
    }
    const int index = AddToCrowd(point, agent.Radius(), agent.Height());
    if (index == -2) {
        ResetCrowd();  // places this agent with the others
        return;
    }
    if (index < 0) {
        agent.ReportOffMesh();
        return;
    }
    agent.Placed(index);
}

// Unlike an agent, an obstacle is added where it stands, with no search for the mesh, and a
// refusal is not reported.
void NavScene::Place(NavMeshObstacle& obstacle) {
    if (!_crowd || obstacle._crowdIndex >= 0) return;
    const int index = AddToCrowd(obstacle.transform()->Position(), obstacle.Radius(), obstacle.Height());
    if (index == -2) {
        ResetCrowd();
        return;
    }
    if (index >= 0) obstacle.Placed(index);
}

void NavScene::Update(float deltaSeconds) {
    if (_dirty && _surface) Build();
    if (!_crowd) {
        if (!_agents.empty()) ReportNoMesh(_agents.front());
        return;
    }
    for (size_t i = 0; i < _agents.size(); ++i) _agents[i]->BeforeCrowdUpdate();
    for (size_t i = 0; i < _agents.size(); ++i)
        if (_agents[i]->_crowdIndex < 0 &&
            _agents[i]->transform()->Version() != _agents[i]->_writtenVersion) {
            // Noted before the attempt: an agent that fails is tried again only once its transform
            // changes, not on every update.
            _agents[i]->_writtenVersion = _agents[i]->transform()->Version();
            Place(*_agents[i]);  // moved: maybe onto the mesh now
        }
    for (NavMeshObstacle* o : _obstacles) {
        o->Sync(deltaSeconds);
        if (o->_crowdIndex >= 0) CopyToCrowd(*_crowd, o->_crowdIndex, *o);
    }
    // Warps, placements and obstacle moves above still count while time stands still.
    if (deltaSeconds <= 0.f) return;  // frozen time: nobody moves
    _crowd->update(deltaSeconds, nullptr);
    for (NavMeshAgent* a : _agents) a->AfterCrowdUpdate(deltaSeconds);
}

}  // namespace qv::detail
