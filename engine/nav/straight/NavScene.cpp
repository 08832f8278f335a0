// The navigation of one scene without Recast/Detour (a build without their sources): a scene with a
// NavMeshSurface lets its agents walk in straight lines, at their speed and acceleration, to where they
// are sent. Nothing is avoided; everything else (members, errors, scene life) is as with a mesh.
#include "engine/nav/detail/NavScene.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/straight/DetourStandIns.h"

namespace qv::detail {

// The deleters are defined where DetourStandIns.h is included, because delete needs the complete
// type.
void NavScene::DetourFree::operator()(dtNavMesh* p) const {
    delete p;
}
void NavScene::DetourFree::operator()(dtNavMeshQuery* p) const {
    delete p;
}
void NavScene::DetourFree::operator()(dtCrowd* p) const {
    delete p;
}

NavScene::NavScene(Scene& scene) : _scene(&scene), _filter(std::make_unique<dtQueryFilter>()) {}

// Members may outlive the scene's navigation, so their pointers back to it are cleared first.
NavScene::~NavScene() {
    Detach();
}

const dtQueryFilter& NavScene::Filter() const {
    return *_filter;
}

// The first surface wins until it is taken away with null. A new surface only marks the scene
// dirty, and EnsureBuilt or Update builds later. Removal builds at once, since those two build
// only while there is a surface.
void NavScene::SetSurface(NavMeshSurface* surface) {
    if (surface == _surface) return;
    if (surface && _surface) {
        Log::Error("Scene '" + _scene->Name() + "' already has a NavMeshSurface; this one is ignored",
                   surface);
        return;
    }
    _surface = surface;
    _dirty = true;
    if (!surface) Build();
}

int NavScene::PolygonCount() const {
    return _mesh ? 1 : 0;
}

// Lets a caller such as Warp use a surface set earlier in the same frame, without waiting for
// Update.
bool NavScene::EnsureBuilt() {
    if (_dirty && _surface) Build();
    return HasMesh();
}

// Rebuilds from scratch, or clears everything when there is no surface. Members are unplaced first
// because Place skips whatever still has an index, so ResetCrowd would otherwise leave them with
// their old ones.
bool NavScene::Build() {
    _dirty = false;
    for (NavMeshAgent* a : _agents) a->Unplace();
    for (NavMeshObstacle* o : _obstacles) o->Unplace();
    _mesh.reset(_surface ? new dtNavMesh : nullptr);
    // The planner holds a plain pointer to the mesh just replaced, so it must be reset straight
    // after. A null mesh makes its queries fail.
    _planner.Reset(_mesh.get(), nullptr, nullptr);
    if (_mesh) {
        _noMeshReported = false;
        Log::Info(
            "Navigation of scene '" + _scene->Name() + "': straight lines (no Recast/Detour in this build)",
            _surface);
    }
    ResetCrowd();
    return HasMesh();
}

// Restarts the numbering, agents first and obstacles after them in one sequence: two agents and
// one obstacle get 0, 1 and 2.
void NavScene::ResetCrowd() {
    _placed = 0;
    if (!_mesh) return;
    for (NavMeshAgent* a : _agents) Place(*a);
    for (NavMeshObstacle* o : _obstacles) Place(*o);
}

// The index is only a running number. One given up by a removed member is not handed out again
// before the next ResetCrowd.
int NavScene::AddToCrowd(const Vec3&, float, float) {
    return _placed++;
}

// Does nothing for an agent that already has an index, so calling it twice is harmless.
void NavScene::Place(NavMeshAgent& agent) {
    if (!_mesh || agent._crowdIndex >= 0) return;
    agent.Placed(AddToCrowd(agent.PlacementPosition(), agent.Radius(), agent.Height()));
}

void NavScene::Place(NavMeshObstacle& obstacle) {
    if (!_mesh || obstacle._crowdIndex >= 0) return;
    obstacle.Placed(AddToCrowd(obstacle.transform()->Position(), obstacle.Radius(), obstacle.Height()));
}

void NavScene::Add(NavMeshAgent& agent) {
    agent._nav = this;
    agent._memberSlot = static_cast<int>(_agents.size());
    _agents.push_back(&agent);
    // While a build is pending the agent is only listed; Build places it along with the rest.
    if (_mesh && !_dirty) Place(agent);
}

// Removes in constant time by moving the last agent into the freed slot: taking slot 0 out of
// three puts the agent from slot 2 there. This changes the order of _agents, so nothing may rely
// on it.
void NavScene::Remove(NavMeshAgent& agent) {
    if (agent._nav != this || agent._memberSlot < 0) return;
    agent.Unplace();
    const size_t slot = static_cast<size_t>(agent._memberSlot);
    _agents[slot] = _agents.back();
    _agents[slot]->_memberSlot = static_cast<int>(slot);
    _agents.pop_back();
    // Must come after the slot update above. When the agent is itself the last one, that update
    // writes its own slot back.
    agent._memberSlot = -1;
    agent._nav = nullptr;
}

void NavScene::Add(NavMeshObstacle& obstacle) {
    obstacle._nav = this;
    obstacle._memberSlot = static_cast<int>(_obstacles.size());
    _obstacles.push_back(&obstacle);
    if (_mesh && !_dirty) Place(obstacle);
}

void NavScene::Remove(NavMeshObstacle& obstacle) {
    // Also returns for an obstacle already removed or detached, whose _nav is null by then.
    if (obstacle._nav != this || obstacle._memberSlot < 0) return;
    obstacle.Unplace();
    const size_t slot = static_cast<size_t>(obstacle._memberSlot);
    _obstacles[slot] = _obstacles.back();
    _obstacles[slot]->_memberSlot = static_cast<int>(slot);
    _obstacles.pop_back();
    obstacle._memberSlot = -1;
    obstacle._nav = nullptr;
}

void NavScene::Update(float deltaSeconds) {
    if (_dirty && _surface) Build();
    if (!_mesh) {
        if (!_agents.empty()) ReportNoMesh(_agents.front());
        return;
    }
    // Runs even when time is frozen, so an agent whose transform was moved during a pause is still
    // warped there. Braking is decided here as well, before AfterCrowdUpdate reads it.
    for (size_t i = 0; i < _agents.size(); ++i) _agents[i]->BeforeCrowdUpdate();
    for (NavMeshObstacle* o : _obstacles) o->Sync(deltaSeconds);
    if (deltaSeconds <= 0.f) return;  // frozen time: nobody moves
    for (NavMeshAgent* a : _agents) a->AfterCrowdUpdate(deltaSeconds);
}

// Logs once rather than every frame; building a mesh arms it again.
void NavScene::ReportNoMesh(const Object* context) {
    if (_noMeshReported) return;
    _noMeshReported = true;
    const std::string why = _surface ? "its mesh could not be built" : "it has no NavMeshSurface";
    Log::Error("Scene '" + _scene->Name() + "' has no navigation mesh (" + why + "): its agents stand still",
               context);
}

// Clears the back pointers as well as the lists, so a member's later Remove finds another _nav and
// returns early instead of indexing an empty list.
void NavScene::Detach() {
    for (NavMeshAgent* a : _agents) {
        a->Unplace();
        a->_nav = nullptr;
        a->_memberSlot = -1;
    }
    for (NavMeshObstacle* o : _obstacles) {
        o->Unplace();
        o->_nav = nullptr;
        o->_memberSlot = -1;
    }
    _agents.clear();
    _obstacles.clear();
}

void NavScene::CacheDebugGeometry() {}

// No mesh to show.
void NavScene::DrawDebug() const {}

}  // namespace qv::detail
