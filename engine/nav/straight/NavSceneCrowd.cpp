// The navigation of one scene without Recast/Detour (a build without their sources): a scene with a
// NavMeshSurface lets its agents walk in straight lines, at their speed and acceleration, to where they
// are sent. Nothing is avoided; everything else (members, errors, scene life) is as with a mesh.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/detail/NavScene.h"
#include "engine/nav/straight/DetourStandIns.h"

namespace qv::detail {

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

NavScene::~NavScene() {
    Detach();
}

const dtQueryFilter& NavScene::Filter() const {
    return *_filter;
}

int NavScene::PolygonCount() const {
    return _mesh ? 1 : 0;
}

void NavScene::MakeMesh() {
    _mesh.reset(new dtNavMesh);
    _planner.Reset(_mesh.get(), nullptr, nullptr);
    _noMeshReported = false;
    Log::Info("Navigation of scene '" + _scene->Name() + "': straight lines (no Recast/Detour in this build)",
              _surface);
}

// There is no crowd: members are placed as they come, every one of them.
bool NavScene::StartCrowd() {
    return true;
}

int NavScene::AddToCrowd(const Vec3&, float, float) {
    return _placed++;
}

void NavScene::LeaveCrowd(int) {}

void NavScene::Place(NavMeshAgent& agent) {
    if (!_mesh || agent._crowdIndex >= 0) return;
    agent.Placed(AddToCrowd(agent.PlacementPosition(), agent.Radius(), agent.Height()));
}

void NavScene::Place(NavMeshObstacle& obstacle) {
    if (!_mesh || obstacle._crowdIndex >= 0) return;
    obstacle.Placed(AddToCrowd(obstacle.transform()->Position(), obstacle.Radius(), obstacle.Height()));
}

void NavScene::Update(float deltaSeconds) {
    if (_dirty && _surface) Build();
    if (!_mesh) {
        if (!_agents.empty()) ReportNoMesh(_agents.front());
        return;
    }
    for (size_t i = 0; i < _agents.size(); ++i) _agents[i]->BeforeCrowdUpdate();
    for (NavMeshObstacle* o : _obstacles) o->Sync(deltaSeconds);
    if (deltaSeconds <= 0.f) return;  // frozen time: nobody moves
    for (NavMeshAgent* a : _agents) a->AfterCrowdUpdate(deltaSeconds);
}

void NavScene::CacheDebugGeometry() {}

// No mesh to show.
void NavScene::DrawDebug() const {}

}  // namespace qv::detail
