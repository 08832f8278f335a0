/*
 * Plans polygon paths over one Detour mesh. Reset labels the islands up front, so Plan can tell
 * from two labels whether a target can be reached, move it onto the start's island if not, and
 * only then run Detour's search. The mesh, query and filter are borrowed: whoever frees them must
 * first call Reset with nulls, as NavScene does.
 */
#include "engine/nav/detail/NavPlanner.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <limits>
#include <type_traits>

namespace qv::detail {
namespace {

// PlannedPath's array is handed to Detour as dtPolyRef pointers without conversion, which breaks
// if Detour is built with 64-bit references.
static_assert(std::is_same_v<dtPolyRef, unsigned int>, "paths keep polygon references as unsigned int");

// How far around a target to look for the mesh: near first, then further out.
constexpr float kReaches[] = {2.f, 10.f, 50.f};
constexpr int kMaxQueried = 512;

Vec3 Box(float reach) {
    // At least 4 up and down, so that a target somewhat above its floor is found in the first box:
    // reach 2 gives (2, 4, 2).
    return Vec3(reach, std::max(reach, 4.f), reach);
}

const dtMeshTile* OnlyTile(const dtNavMesh& mesh) {
    // A tile slot without a header holds no data.
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) return tile;
    return nullptr;
}

}  // namespace

void NavPlanner::Reset(const dtNavMesh* mesh, const dtNavMeshQuery* query, const dtQueryFilter* filter) {
    _mesh = mesh;
    _query = query;
    _filter = filter;
    _islands.clear();
    if (_mesh) LabelIslands();
}

// Flood fill along the polygon links, with its own stack instead of recursion. If 0 links to 1, 1
// to 2, and 3 to nothing, the labels become 0, 0, 0, 1.
void NavPlanner::LabelIslands() {
    const dtMeshTile* tile = OnlyTile(*_mesh);
    if (!tile) return;
    const int count = tile->header->polyCount;
    _islands.assign(static_cast<size_t>(count), -1);
    std::vector<int> open;
    int next = 0;
    for (int seed = 0; seed < count; ++seed) {
        if (_islands[static_cast<size_t>(seed)] >= 0) continue;
        // Labelled when pushed, not when popped, so that no polygon enters the stack twice.
        _islands[static_cast<size_t>(seed)] = next;
        open.push_back(seed);
        while (!open.empty()) {
            const dtPoly& poly = tile->polys[open.back()];
            open.pop_back();
            for (unsigned int l = poly.firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
                // With a single tile, the polygon index alone identifies the neighbour.
                const int n = static_cast<int>(_mesh->decodePolyIdPoly(tile->links[l].ref));
                if (n < 0 || n >= count || _islands[static_cast<size_t>(n)] >= 0) continue;
                _islands[static_cast<size_t>(n)] = next;
                open.push_back(n);
            }
        }
        ++next;
    }
}

int NavPlanner::IslandOf(unsigned int ref) const {
    // 0 is Detour's null reference. The answer -1 matches no label, as labels start at 0.
    if (!_mesh || !ref) return -1;
    const unsigned int index = _mesh->decodePolyIdPoly(ref);
    return index < _islands.size() ? _islands[index] : -1;
}

bool NavPlanner::Nearest(const Vec3& position, const Vec3& halfExtents, unsigned int& ref,
                         Vec3& point) const {
    ref = 0;
    if (!_query) return false;
    dtPolyRef found = 0;
    float nearest[3];
    // Detour reports success with a reference of 0 when the box holds no polygon, hence the second
    // test.
    if (dtStatusFailed(_query->findNearestPoly(&position.x, &halfExtents.x, _filter, &found, nearest)) ||
        !found)
        return false;
    ref = found;
    point = Vec3(nearest[0], nearest[1], nearest[2]);
    return true;
}

// Changes the best values only for a strictly nearer point on the island, so calls can be chained
// over several searches; on a tie the first one stays.
void NavPlanner::Consider(unsigned int ref, const Vec3& target, int island, float& best,
                          unsigned int& bestRef, Vec3& bestPoint) const {
    if (IslandOf(ref) != island) return;
    Vec3 p;
    if (dtStatusFailed(_query->closestPointOnPoly(ref, &target.x, &p.x, nullptr))) return;
    const float d = glm::distance(p, target);
    if (d >= best) return;
    best = d;
    bestRef = ref;
    bestPoint = p;
}

// Searches growing boxes, then every polygon. A hit at distance 3 in the box of reach 2 is not
// final, since one at 2.5 may lie just outside it; the box of reach 10 settles it.
bool NavPlanner::NearestOnIsland(const Vec3& target, int island, unsigned int& ref, Vec3& point) const {
    float best = std::numeric_limits<float>::max();
    ref = 0;
    dtPolyRef polys[kMaxQueried];
    for (float reach : kReaches) {
        int count = 0;
        const Vec3 box = Box(reach);
        _query->queryPolygons(&target.x, &box.x, _filter, polys, &count, kMaxQueried);
        for (int i = 0; i < count; ++i) Consider(polys[i], target, island, best, ref, point);
        // Anything outside the box lies further than its half size.
        if (ref && best <= reach) return true;
    }
    const dtMeshTile* tile = OnlyTile(*_mesh);
    if (!tile) return ref != 0;
    // The polygon index fills the lowest bits of a reference, so base | i names polygon i of this
    // tile.
    const dtPolyRef base = _mesh->getPolyRefBase(tile);
    for (int i = 0; i < tile->header->polyCount; ++i)
        Consider(base | static_cast<dtPolyRef>(i), target, island, best, ref, point);
    return ref != 0;
}

const char* NavPlanner::Plan(unsigned int start, const Vec3& startPos, const Vec3& target,
                             PlannedPath& out) const {
    out.count = 0;
    if (!_query || !start) return "it is not on the navigation mesh";
    unsigned int end = 0;
    Vec3 endPoint;
    // Stops at the first box that finds anything, so a target near the mesh costs one small
    // search.
    for (float reach : kReaches)
        if (Nearest(target, Box(reach), end, endPoint)) break;
    if (!end) return "the destination is far from the navigation mesh";
    const int island = IslandOf(start);
    // Comparing labels spares findPath from searching the whole island before it gives up.
    out.partial = IslandOf(end) != island;
    if (out.partial && !NearestOnIsland(target, island, end, endPoint)) return "no path leads there";
    dtPolyRef* polys = out.polys;
    const dtStatus status = _query->findPath(start, end, &startPos.x, &endPoint.x, _filter, polys, &out.count,
                                             PlannedPath::kMaxPolys);
    // A full buffer still counts as success in Detour, so a path cut short passes this test.
    if (dtStatusFailed(status) || out.count == 0) return "no path leads there";
    // A path longer than the buffer stops short: it ends where it stops.
    if (polys[out.count - 1] != end)
        _query->closestPointOnPoly(polys[out.count - 1], &endPoint.x, &endPoint.x, nullptr);
    out.end = endPoint;
    return nullptr;
}

}  // namespace qv::detail
