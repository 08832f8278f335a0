// Straight-line planning: every point is "on the mesh" where it is, and the way to a target is the
// straight line to it.
#include "engine/nav/detail/NavPlanner.h"

namespace qv::detail {

void NavPlanner::Reset(const dtNavMesh* mesh, const dtNavMeshQuery* query, const dtQueryFilter* filter) {
    _mesh = mesh;
    _query = query;
    _filter = filter;
}

bool NavPlanner::Nearest(const Vec3& position, const Vec3&, unsigned int& ref, Vec3& point) const {
    if (!_mesh) return false;
    ref = 1;
    point = position;
    return true;
}

const char* NavPlanner::Plan(unsigned int, const Vec3&, const Vec3& target, PlannedPath& out) const {
    if (!_mesh) return "there is no navigation mesh";
    out.count = 1;
    out.polys[0] = 1;
    out.end = target;
    out.partial = false;
    return nullptr;
}

int NavPlanner::IslandOf(unsigned int) const {
    return 0;
}

}  // namespace qv::detail
