#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace qv {

template <class T>
class TypeBuilder;

// Which colliders a surface builds from.
enum class NavCollectObjects {
    Marked,  // only those below a NavMeshSource
    All,     // every static collider of the scene; sources still set areas
};

// The navigation settings of its scene (one per scene): the agent the mesh is cut for, the voxel size,
// and which geometry counts. The mesh is built when the scene has loaded (or at the first need, for
// scenes made in code), again when marked geometry comes or goes, and whenever Build is called (a
// bound method, so content can ask for it). A build that fails logs the reason and leaves the scene
// without a mesh: its agents stand still.
class NavMeshSurface final : public Component {
  public:
    const char* TypeName() const override { return "NavMeshSurface"; }
    static void Reflect(TypeBuilder<NavMeshSurface>& b);

    // Builds now; false (with the reason logged) when there is no mesh afterwards.
    bool Build();
    // Whether the scene has a mesh at the moment (it may still be waiting for its first build).
    bool HasMesh() const;
    int PolygonCount() const;

    float AgentRadius() const { return _agentRadius; }
    void SetAgentRadius(float radius) { _agentRadius = radius; }
    float AgentHeight() const { return _agentHeight; }
    void SetAgentHeight(float height) { _agentHeight = height; }
    float AgentMaxClimb() const { return _agentMaxClimb; }
    void SetAgentMaxClimb(float climb) { _agentMaxClimb = climb; }
    float AgentMaxSlope() const { return _agentMaxSlope; }
    void SetAgentMaxSlope(float degrees) { _agentMaxSlope = degrees; }
    float CellSize() const { return _cellSize; }
    void SetCellSize(float size) { _cellSize = size; }
    float CellHeight() const { return _cellHeight; }
    void SetCellHeight(float height) { _cellHeight = height; }
    float MinRegionArea() const { return _minRegionArea; }
    void SetMinRegionArea(float area) { _minRegionArea = area; }
    NavCollectObjects CollectObjects() const { return _collectObjects; }
    void SetCollectObjects(NavCollectObjects collect) { _collectObjects = collect; }
    // The world box the mesh is limited to; a zero size means all the geometry.
    Vec3 BoundsCenter() const { return _boundsCenter; }
    Vec3 BoundsSize() const { return _boundsSize; }
    void SetBounds(const Vec3& center, const Vec3& size);

    void OnEnable() override;
    void OnDisable() override;

  private:
    float _agentRadius = 0.4f;
    float _agentHeight = 2.f;
    float _agentMaxClimb = 0.4f;
    float _agentMaxSlope = 45.f;
    float _cellSize = 0.2f;
    float _cellHeight = 0.1f;
    // Walkable patches smaller than this (square world units) are dropped, such as the tops of crates.
    float _minRegionArea = 2.f;
    NavCollectObjects _collectObjects = NavCollectObjects::Marked;
    Vec3 _boundsCenter{0.f};
    Vec3 _boundsSize{0.f};
};

}  // namespace qv
