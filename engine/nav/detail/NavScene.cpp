// A scene's navigation apart from its mesh and crowd (detail/NavSceneCrowd.cpp): the surface, the
// members, building when needed, errors.
#include "engine/nav/detail/NavScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationWorld.h"

namespace qv::detail {

NavScene* ReadyNavScene(const Scene* scene) {
    if (!Engine::HasInstance()) return nullptr;
    if (!scene) scene = Engine::Instance().Scenes().GetActiveScene();
    NavigationWorld* world = NavigationWorld::Find();
    NavScene* nav = world && scene ? world->Find(scene) : nullptr;
    // EnsureBuilt may run a whole build inside this call, so a query made right after a geometry
    // change is answered from the new mesh.
    return nav && nav->EnsureBuilt() ? nav : nullptr;
}

void NavScene::SetSurface(NavMeshSurface* surface) {
    if (surface == _surface) return;
    // The first surface holds until it is cleared: going from one to another takes
    // SetSurface(nullptr), then SetSurface with the new one.
    if (surface && _surface) {
        Log::Error("Scene '" + _scene->Name() + "' already has a NavMeshSurface; this one is ignored",
                   surface);
        return;
    }
    _surface = surface;
    _dirty = true;
    if (!surface) {
        ReleaseMesh();
        ResetCrowd();
    }
}

bool NavScene::EnsureBuilt() {
    if (_dirty && _surface) Build();
    return HasMesh();
}

bool NavScene::Build() {
    // Cleared before the attempt, so a build that yields no mesh is not repeated every frame; it
    // waits until the flag is set again.
    _dirty = false;
    // Members leave the old crowd before the mesh it points into goes.
    for (NavMeshAgent* a : _agents) a->Unplace();
    for (NavMeshObstacle* o : _obstacles) o->Unplace();
    ReleaseMesh();
    if (_surface) MakeMesh();
    ResetCrowd();
    return HasMesh();
}

void NavScene::ReleaseMesh() {
    // Users go before what they point to: the crowd first, then the planner's raw pointers, then
    // the query, and the mesh last.
    _crowd.reset();
    _planner.Reset(nullptr, nullptr, nullptr);
    _query.reset();
    _mesh.reset();
    _debugTriangles.clear();
    _debugEdges.clear();
}

void NavScene::ResetCrowd() {
    // Place skips a member that still has a crowd index, so each one has to give up its old index
    // to get a place in the new crowd.
    for (NavMeshAgent* a : _agents) a->Unplace();
    for (NavMeshObstacle* o : _obstacles) o->Unplace();
    _crowd.reset();
    _placed = 0;
    // Without a mesh the members stay listed but unplaced, and the next successful build places
    // them.
    if (!_mesh || !StartCrowd()) return;
    for (NavMeshAgent* a : _agents) Place(*a);
    for (NavMeshObstacle* o : _obstacles) Place(*o);
}

void NavScene::Add(NavMeshAgent& agent) {
    agent._nav = this;
    agent._memberSlot = static_cast<int>(_agents.size());
    _agents.push_back(&agent);
    // While the scene is still coming in (or the geometry changed), the agent waits for the build.
    if (_mesh && !_dirty) Place(agent);
}

void NavScene::Remove(NavMeshAgent& agent) {
    if (agent._nav != this || agent._memberSlot < 0) return;
    // Needs the crowd index, which Unplace sets to -1, so it comes first.
    LeaveCrowd(agent._crowdIndex);
    agent.Unplace();
    const size_t slot = static_cast<size_t>(agent._memberSlot);
    // The last agent fills the gap: removing slot 1 of 4 moves the agent of slot 3 there and
    // renumbers it. An agent that is itself last is assigned to its own slot, so its slot may
    // become -1 only afterwards.
    _agents[slot] = _agents.back();
    _agents[slot]->_memberSlot = static_cast<int>(slot);
    _agents.pop_back();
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
    if (obstacle._nav != this || obstacle._memberSlot < 0) return;
    LeaveCrowd(obstacle._crowdIndex);
    obstacle.Unplace();
    // The same swap as for agents, so the order of the list is not kept.
    const size_t slot = static_cast<size_t>(obstacle._memberSlot);
    _obstacles[slot] = _obstacles.back();
    _obstacles[slot]->_memberSlot = static_cast<int>(slot);
    _obstacles.pop_back();
    obstacle._memberSlot = -1;
    obstacle._nav = nullptr;
}

void NavScene::ReportNoMesh(const Object* context) {
    // Update comes here every frame while agents have no mesh; the flag keeps that to one log
    // entry.
    if (_noMeshReported) return;
    _noMeshReported = true;
    const std::string why = _surface ? "its mesh could not be built" : "it has no NavMeshSurface";
    Log::Error("Scene '" + _scene->Name() + "' has no navigation mesh (" + why + "): its agents stand still",
               context);
}

// With _nav cleared, a member removed later fails the check in Remove and touches nothing here. A
// second call finds empty lists.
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
    _crowd.reset();
}

}  // namespace qv::detail
