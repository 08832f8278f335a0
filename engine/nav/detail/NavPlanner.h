#pragma once
#include <vector>

#include "engine/core/MathUtil.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace qv::detail {

// A path as polygons, one fewer than a crowd corridor holds.
struct PlannedPath {
    static constexpr int kMaxPolys = 255;
    unsigned int polys[kMaxPolys];
    int count = 0;
    Vec3 end{0.f};
    bool partial = false;  // the target itself cannot be reached
};

// Path planning over one mesh. Polygons are grouped into islands (joined by their links); a target on
// another island than the start, or off the mesh, is taken to the nearest point of the start's island.
class NavPlanner {
  public:
    void Reset(const dtNavMesh* mesh, const dtNavMeshQuery* query, const dtQueryFilter* filter);

    // The mesh point nearest to position within the box of these half extents.
    bool Nearest(const Vec3& position, const Vec3& halfExtents, unsigned int& ref, Vec3& point) const;
    // Null on success; otherwise why there is no path.
    const char* Plan(unsigned int start, const Vec3& startPos, const Vec3& target, PlannedPath& out) const;
    int IslandOf(unsigned int ref) const;

  private:
    void LabelIslands();
    bool NearestOnIsland(const Vec3& target, int island, unsigned int& ref, Vec3& point) const;
    void Consider(unsigned int ref, const Vec3& target, int island, float& best, unsigned int& bestRef,
                  Vec3& bestPoint) const;

    const dtNavMesh* _mesh = nullptr;
    const dtNavMeshQuery* _query = nullptr;
    const dtQueryFilter* _filter = nullptr;
    std::vector<int> _islands;  // by polygon index of the (single) tile
};

}  // namespace qv::detail
