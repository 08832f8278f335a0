#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/nav/detail/NavPlanner.h"

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace qv {
class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;
class Object;
class Scene;
}  // namespace qv

namespace qv::detail {

// The navigation of one loaded scene: its surface, its Detour mesh and query, one crowd for all its
// agents and obstacles, and the members themselves (placed in the crowd or waiting for a mesh). A build
// without Recast/Detour keeps all but the mesh and the crowd (see engine/nav/CMakeLists.txt).
class NavScene {
  public:
    explicit NavScene(Scene& scene);
    ~NavScene();
    NavScene(const NavScene&) = delete;
    NavScene& operator=(const NavScene&) = delete;

    Scene& GetScene() const { return *_scene; }
    NavMeshSurface* Surface() const { return _surface; }
    void SetSurface(NavMeshSurface* surface);
    // The geometry changed: build again at the next update or need.
    void MarkDirty() { _dirty = true; }
    bool Dirty() const { return _dirty; }
    // Builds if the geometry changed since the last build; whether there is a mesh afterwards.
    bool EnsureBuilt();
    bool Build();
    bool HasMesh() const { return _mesh != nullptr; }
    int PolygonCount() const;

    // Detour for agents and queries; null without a mesh.
    dtNavMeshQuery* Query() const { return _query.get(); }
    dtCrowd* Crowd() const { return _crowd.get(); }
    const dtQueryFilter& Filter() const;
    // The mesh point nearest to position within the box of these half extents.
    bool Nearest(const Vec3& position, const Vec3& halfExtents, unsigned int& ref, Vec3& point) const {
        return _planner.Nearest(position, halfExtents, ref, point);
    }
    const NavPlanner& Planner() const { return _planner; }

    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    void Add(NavMeshObstacle& obstacle);
    void Remove(NavMeshObstacle& obstacle);
    // Into the crowd at the mesh point nearest to where it stands (an agent not near the mesh says so).
    void Place(NavMeshAgent& agent);
    void Place(NavMeshObstacle& obstacle);
    size_t AgentCount() const { return _agents.size(); }
    size_t ObstacleCount() const { return _obstacles.size(); }

    // One step of the crowd: pending build, inputs in, simulation, positions out.
    void Update(float deltaSeconds);
    void DrawDebug() const;
    // Says once that this scene has no mesh.
    void ReportNoMesh(const Object* context);
    // The scene goes: members forget it.
    void Detach();

  private:
    struct DetourFree {
        void operator()(dtNavMesh* p) const;
        void operator()(dtNavMeshQuery* p) const;
        void operator()(dtCrowd* p) const;
    };
    void MakeMesh();
    void ReleaseMesh();
    // A new crowd (for a new mesh or more members) with every member placed again.
    void ResetCrowd();
    bool StartCrowd();
    int AddToCrowd(const Vec3& position, float radius, float height);
    void LeaveCrowd(int crowdIndex);
    void CacheDebugGeometry();

    Scene* _scene;
    NavMeshSurface* _surface = nullptr;
    std::unique_ptr<dtNavMesh, DetourFree> _mesh;
    std::unique_ptr<dtNavMeshQuery, DetourFree> _query;
    std::unique_ptr<dtCrowd, DetourFree> _crowd;
    std::unique_ptr<dtQueryFilter> _filter;
    NavPlanner _planner;
    int _capacity = 0;
    int _placed = 0;
    bool _dirty = true;
    bool _noMeshReported = false;
    std::vector<NavMeshAgent*> _agents;
    std::vector<NavMeshObstacle*> _obstacles;
    std::vector<Vec3> _debugTriangles;
    std::vector<Vec3> _debugEdges;
};

// The navigation of that scene (null: the active one), built; null where there is no mesh to ask.
NavScene* ReadyNavScene(const Scene* scene);

}  // namespace qv::detail
