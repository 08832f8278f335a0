/*
 * Turns solids into a single-tile Detour mesh: it checks the settings, finds the box to voxelise,
 * derives the grid, runs Recast's pipeline and packs the result. The preparing steps return an
 * error text, empty on success, and each later step relies on the earlier ones having passed. Grid
 * carries the cell-based settings through the rest of the build. Recast's objects sit in owning
 * pointers, so an early return frees them, while the finished dtNavMesh belongs to the caller.
 */
#include "engine/nav/detail/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace qv::detail {
namespace {

// Larger grids ask for hundreds of megabytes: the cell size is wrong, not the memory too small.
constexpr long long kMaxColumns = 4096LL * 4096LL;
// Detour's own limit; dtCreateNavMeshData refuses polygons with more vertices.
constexpr int kVertsPerPoly = 6;
constexpr float kMaxEdgeLength = 12.f;      // world units
// Counted in cells, so its world size follows the cell size: 400 cells of 0.2 by 0.2 cover 16
// square units.
constexpr int kMergeRegionCells = 20 * 20;  // regions smaller than this merge with a neighbour
// In cells: how far a simplified outline may stray from the voxel border.
constexpr float kMaxSimplificationError = 1.3f;
// Set on walkable polygons. Detour's default filter rejects a polygon with no flags at all.
constexpr unsigned short kWalkFlag = 1;

// Keeps Recast's first error message, which says more than a false return.
class BuildContext final : public rcContext {
  public:
    // Logging must stay on, as doLog is only called while it is; the timers are not needed.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string firstError;

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, static_cast<size_t>(len));
    }
};

// One deleter with an overload per Recast type, so that Owned picks the matching free function
// from the pointer's type.
struct Free {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using Owned = std::unique_ptr<T, Free>;

struct Grid {
    rcConfig cfg{};
    float minRegionArea = 0;
};

std::string CheckSettings(const NavBuildSettings& s) {
    // Written as a negated comparison so that NaN fails too; a plain <= 0 test would let it
    // through.
    if (!(s.cellSize > 0.f) || !(s.cellHeight > 0.f)) return "the cell size and cell height must be positive";
    if (!(s.agentHeight > 0.f)) return "the agent height must be positive";
    if (s.agentRadius < 0.f || s.agentMaxClimb < 0.f) return "the agent radius and climb cannot be negative";
    if (!(s.agentMaxSlope >= 0.f && s.agentMaxSlope < 90.f))
        return "the agent's slope must lie in 0..90 degrees";
    return {};
}

// The box to voxelise: everything solid, cut to the settings' bounds.
std::string FindBounds(const NavBuildSettings& s, const std::vector<SolidShape>& solids, Vec3& min,
                       Vec3& max) {
    if (solids.empty()) return "no geometry is marked for it";
    // Starting from a real box avoids mixing in the origin, which may lie far from the geometry.
    solids.front().Bounds(min, max);
    for (const SolidShape& solid : solids) {
        Vec3 a, b;
        solid.Bounds(a, b);
        min = glm::min(min, a);
        max = glm::max(max, b);
    }
    // The limits can only shrink the box; space beyond the geometry is never added.
    if (s.limitBounds) {
        min = glm::max(min, s.boundsMin);
        max = glm::min(max, s.boundsMax);
    }
    // Bounds that miss the geometry leave max below min and fail here as well. Zero height is
    // fine, as a flat floor has none.
    if (!(max.x - min.x >= s.cellSize) || !(max.z - min.z >= s.cellSize) || !(max.y >= min.y))
        return "its geometry (within the bounds) has no size";
    // Heights on whole cells from y = 0 come out exact, as most floors are.
    min.y = std::floor(min.y / s.cellHeight) * s.cellHeight - s.cellHeight;
    // Headroom for an agent on the highest floor. With cells 0.1 high and an agent of 2, a box
    // from 0 to 3 in height ends up as -0.1 to 5.1.
    max.y += s.agentHeight + s.cellHeight;
    return {};
}

// Converts world units to cells and rejects grids too large to build. The limits are tested before
// the grid size is stored as integers.
std::string MakeConfig(const NavBuildSettings& s, const Vec3& min, const Vec3& max, Grid& g) {
    rcConfig& c = g.cfg;
    c.cs = s.cellSize;
    c.ch = s.cellHeight;
    c.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding goes against the agent: height and radius up, climb down, so the mesh never
    // promises more room than it has. The default settings give 20 cells of height, 4 of climb and
    // 2 of radius.
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
    c.maxEdgeLen = static_cast<int>(kMaxEdgeLength / c.cs);
    c.maxSimplificationError = kMaxSimplificationError;
    // An area, so it is divided by the cell's area: 2 square units at cell size 0.2 are about 50
    // cells. A negative setting counts as 0.
    c.minRegionArea = static_cast<int>(std::max(0.f, s.minRegionArea) / (c.cs * c.cs));
    c.mergeRegionArea = kMergeRegionCells;
    c.maxVertsPerPoly = kVertsPerPoly;
    // Surface heights are sampled every six cells and may be off by one cell height: 1.2 and 0.1
    // units by default.
    c.detailSampleDist = c.cs * 6.f;
    c.detailSampleMaxError = c.ch;
    rcVcopy(c.bmin, &min.x);
    rcVcopy(c.bmax, &max.x);
    // Counted in double, since the product could overflow an int. A 1000 by 1000 area at cell size
    // 0.2 needs 25 million columns and is refused.
    const double columns = std::ceil((max.x - min.x) / c.cs) * std::ceil((max.z - min.z) / c.cs);
    if (columns > static_cast<double>(kMaxColumns))
        return "it would need too many cells; raise the cell size";
    // Recast stores span heights in a fixed number of bits; anything taller would be clamped flat
    // in ForEachColumn.
    if ((max.y - min.y) / c.ch >= RC_SPAN_MAX_HEIGHT) return "it is too tall for the cell height";
    rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
    return {};
}

// Calls visit(x, z, bottom, top, topNormalY) for every column whose centre line runs through the solid.
template <class Visit>
void ForEachColumn(const rcConfig& c, const SolidShape& solid, Visit&& visit) {
    Vec3 lo, hi;
    solid.Bounds(lo, hi);
    // The cell range is clamped to the grid. A solid wholly outside it gives a first index above
    // the last, so the loops do not run.
    const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - c.bmin[0]) / c.cs)));
    const int x1 = std::min(c.width - 1, static_cast<int>(std::floor((hi.x - c.bmin[0]) / c.cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((lo.z - c.bmin[2]) / c.cs)));
    const int z1 = std::min(c.height - 1, static_cast<int>(std::floor((hi.z - c.bmin[2]) / c.cs)));
    for (int iz = z0; iz <= z1; ++iz) {
        for (int ix = x0; ix <= x1; ++ix) {
            // Half a cell in: with cells of 0.2, column 0 is sampled 0.1 from the box's edge.
            const float x = c.bmin[0] + (static_cast<float>(ix) + 0.5f) * c.cs;
            const float z = c.bmin[2] + (static_cast<float>(iz) + 0.5f) * c.cs;
            float bottom, top, normalY;
            if (!solid.VerticalSpan(x, z, bottom, top, normalY) || top < c.bmin[1] || bottom > c.bmax[1])
                continue;
            // The bottom rounds down and the top to the nearest cell: with cells 0.1 high, a solid
            // from 0.05 to 0.26 above the box's floor fills 0 to 3.
            const int smin = std::clamp(static_cast<int>(std::floor((bottom - c.bmin[1]) / c.ch)), 0,
                                        RC_SPAN_MAX_HEIGHT - 1);
            // At least one cell high, so that a flat solid still leaves a floor. As smin stops one
            // below the maximum, the clamp's lower limit cannot pass its upper one.
            const int smax = std::clamp(static_cast<int>(std::lround((top - c.bmin[1]) / c.ch)), smin + 1,
                                        RC_SPAN_MAX_HEIGHT);
            visit(ix, iz, smin, smax, normalY);
        }
    }
}

// Each solid fills its columns from its bottom to its top (rounded to the nearest cell, so that floors
// on whole cells keep their height).
void Rasterize(BuildContext& ctx, const Grid& g, const std::vector<SolidShape>& solids, rcHeightfield& hf) {
    const rcConfig& c = g.cfg;
    // The y part of a unit normal is the cosine of the slope: at a limit of 45 degrees it must
    // reach about 0.707.
    const float minWalkableNormalY = std::cos(c.walkableSlopeAngle * 3.14159265f / 180.f);
    for (const SolidShape& solid : solids) {
        ForEachColumn(c, solid, [&](int x, int z, int smin, int smax, float normalY) {
            // Unwalkable solids are added all the same: they take up space and block the headroom
            // of floors below them.
            const bool walkable = solid.area == NavArea::Walkable && normalY >= minWalkableNormalY;
            rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                      walkable ? RC_WALKABLE_AREA : RC_NULL_AREA, c.walkableClimb);
        });
    }
}

// Spans merge with what lies just below them and keep the more walkable area, as steps should; an
// obstacle's top must stay unwalkable whatever it stands on.
void ClearObstacleTops(const Grid& g, const std::vector<SolidShape>& solids, rcHeightfield& hf) {
    const rcConfig& c = g.cfg;
    for (const SolidShape& solid : solids) {
        // Needs every solid rasterised first; a walkable span added later could merge with the top
        // and make it walkable again.
        if (solid.area != NavArea::NotWalkable) continue;
        ForEachColumn(c, solid, [&](int x, int z, int smin, int smax, float) {
            // The column's spans form a linked list. Each one whose top lies within the obstacle's
            // height range is cleared, which includes a floor buried inside it.
            for (rcSpan* s = hf.spans[x + z * c.width]; s; s = s->next)
                if (static_cast<int>(s->smax) >= smin && static_cast<int>(s->smax) <= smax)
                    s->area = RC_NULL_AREA;
        });
    }
}

struct Meshes {
    Owned<rcPolyMesh> poly;
    Owned<rcPolyMeshDetail> detail;
};

// Recast's pipeline from the solid heightfield to the polygon and detail meshes.
bool BuildPolygons(BuildContext& ctx, const Grid& g, const std::vector<SolidShape>& solids, Meshes& out) {
    const rcConfig& c = g.cfg;
    Owned<rcHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) return false;
    Rasterize(ctx, g, solids, *hf);
    ClearObstacleTops(g, solids, *hf);
    // The order matters: this filter can make a span walkable when a walkable one lies within
    // climbing height below it. The next two only take away, at ledges and where the agent lacks
    // headroom, so they must see its result.
    rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *hf);

    Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    // Switches from solid spans to the open space above them, linking neighbours the agent can
    // step between.
    if (!chf || !rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *hf, *chf)) return false;
    // No later step reads the solid spans, so their memory goes before the next large allocations.
    hf.reset();
    // Pulls the walkable area in from walls and edges by the agent's radius, so that a path can be
    // followed by the agent's centre alone.
    if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *chf)) return false;
    // rcBuildRegions grows its regions from this distance field and fails without it.
    if (!rcBuildDistanceField(&ctx, *chf)) return false;
    // The border size is 0 because a single tile has no neighbours to match up with.
    if (!rcBuildRegions(&ctx, *chf, 0, c.minRegionArea, c.mergeRegionArea)) return false;

    Owned<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, c.maxSimplificationError, c.maxEdgeLen, *contours,
                                      RC_CONTOUR_TESS_WALL_EDGES))
        return false;
    out.poly.reset(rcAllocPolyMesh());
    if (!out.poly || !rcBuildPolyMesh(&ctx, *contours, c.maxVertsPerPoly, *out.poly)) return false;
    out.detail.reset(rcAllocPolyMeshDetail());
    // The compact heightfield must still be alive here: the detail mesh takes its surface heights
    // from it.
    return out.detail && rcBuildPolyMeshDetail(&ctx, *out.poly, *chf, c.detailSampleDist,
                                               c.detailSampleMaxError, *out.detail);
}

// Changes the meshes in place (flags and detail heights), so it must run only once on the same
// Meshes.
dtNavMesh* MakeDetourMesh(const NavBuildSettings& s, const Grid& g, Meshes& m, std::string& error) {
    rcPolyMesh& pm = *m.poly;
    rcPolyMeshDetail& dm = *m.detail;
    for (int i = 0; i < pm.npolys; ++i) pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    // The detail builder lifts its own vertices by one cell; put them back on the voxel tops, where the
    // polygon vertices lie, so that agents stand on the floor.
    for (int i = 0; i < dm.nverts; ++i) dm.verts[i * 3 + 1] -= g.cfg.ch;

    dtNavMeshCreateParams p;
    // Zeroed fields mean no off-mesh connections and a tile at position 0, 0.
    std::memset(&p, 0, sizeof(p));
    p.verts = pm.verts;
    p.vertCount = pm.nverts;
    p.polys = pm.polys;
    p.polyAreas = pm.areas;
    p.polyFlags = pm.flags;
    p.polyCount = pm.npolys;
    p.nvp = pm.nvp;
    p.detailMeshes = dm.meshes;
    p.detailVerts = dm.verts;
    p.detailVertsCount = dm.nverts;
    p.detailTris = dm.tris;
    p.detailTriCount = dm.ntris;
    // Detour wants the agent's sizes in world units here, not the cell counts of the Recast
    // config.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, pm.bmin);
    rcVcopy(p.bmax, pm.bmax);
    p.cs = g.cfg.cs;
    p.ch = g.cfg.ch;
    // The tree speeds up the box searches that NavPlanner makes through the query.
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        error = "Detour could not make the mesh data";
        return nullptr;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh takes the buffer over, but only if init succeeds; on failure
    // both are freed here. dtFreeNavMesh accepts null, which covers a failed allocation.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        error = "Detour could not load the mesh data";
        return nullptr;
    }
    return mesh;
}

}  // namespace

dtNavMesh* BuildNavMesh(const NavBuildSettings& settings, const std::vector<SolidShape>& solids,
                        std::string& error) {
    // Overwrites any old text, so error is empty after a successful build. The chain below keeps
    // the first message and skips the steps whose inputs would be unset.
    error = CheckSettings(settings);
    Vec3 min{0.f}, max{0.f};
    if (error.empty()) error = FindBounds(settings, solids, min, max);
    Grid grid;
    if (error.empty()) error = MakeConfig(settings, min, max, grid);
    if (!error.empty()) return nullptr;
    BuildContext ctx;
    Meshes meshes;
    if (!BuildPolygons(ctx, grid, solids, meshes)) {
        // A failed allocation returns false without logging, hence the fallback text.
        error = ctx.firstError.empty() ? "Recast failed" : ctx.firstError;
        return nullptr;
    }
    // Recast counts an empty mesh as success, while Detour would refuse it without saying why.
    if (meshes.poly->npolys == 0) {
        error = "nothing in it is walkable for the agent";
        return nullptr;
    }
    // Vertex indices have 16 bits, and 0xffff marks an unused polygon slot.
    if (meshes.poly->nverts >= 0xffff) {
        error = "it has too many vertices; raise the cell size";
        return nullptr;
    }
    return MakeDetourMesh(settings, grid, meshes, error);
}

}  // namespace qv::detail
