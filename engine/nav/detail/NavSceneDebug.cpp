// What the navigation of a scene shows while debug drawing is on: the mesh as translucent ground with
// its outline, each agent's disc and the path ahead of it, each obstacle's disc.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include "engine/core/DebugDraw.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/detail/NavScene.h"

namespace qv::detail {
namespace {

// Flattens the mesh once into lists of triangles and lines, then draws the ground from these lists
// alone, so tiles are walked only when a mesh is made. MakeMesh calls CacheDebugGeometry after
// setting _mesh, which it dereferences. Discs and paths are read live from the crowd, the agents
// and the obstacles on each draw.
constexpr float kLift = 0.04f;  // above the ground it lies on
constexpr Vec4 kMeshColor{0.1f, 0.65f, 0.95f, 0.35f};
constexpr Vec4 kBorderColor{0.05f, 0.25f, 0.6f, 1.f};
constexpr Vec4 kAgentColor{0.2f, 0.95f, 0.3f, 1.f};
constexpr Vec4 kPathColor{1.f, 0.9f, 0.2f, 1.f};
constexpr Vec4 kObstacleColor{1.f, 0.5f, 0.1f, 1.f};

// Raises the point a little, so that the drawing does not flicker against the ground at the same
// depth.
Vec3 At(const float* v) {
    return Vec3(v[0], v[1] + kLift, v[2]);
}

}  // namespace

// Triangles are stored as three points each and edges as two; DrawDebug steps through the lists in
// these strides.
void NavScene::CacheDebugGeometry() {
    _debugTriangles.clear();
    _debugEdges.clear();
    const dtNavMesh& mesh = *_mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Off-mesh connections are links, not ground, and have no entry in detailMeshes, which
            // would be indexed out of range.
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& detail = tile->detailMeshes[p];
            for (int t = 0; t < detail.triCount; ++t) {
                // A detail triangle takes four bytes: three vertex indices and its edge flags.
                const unsigned char* tri = &tile->detailTris[(detail.triBase + static_cast<unsigned>(t)) * 4];
                for (int k = 0; k < 3; ++k) {
                    // Indices below vertCount name the polygon's own corners, the others its extra
                    // height vertices. With vertCount 6 and vertBase 10, index 7 reads detail
                    // vertex 11.
                    const float* v =
                        tri[k] < poly.vertCount
                            ? &tile->verts[poly.verts[tri[k]] * 3]
                            : &tile->detailVerts[(detail.vertBase + tri[k] - poly.vertCount) * 3];
                    _debugTriangles.push_back(At(v));
                }
            }
            for (int e = 0; e < poly.vertCount; ++e) {
                if (poly.neis[e] != 0) continue;  // inner edges stay unlined
                _debugEdges.push_back(At(&tile->verts[poly.verts[e] * 3]));
                // The last edge wraps around: with five corners, edge 4 joins corners 4 and 0.
                _debugEdges.push_back(At(&tile->verts[poly.verts[(e + 1) % poly.vertCount] * 3]));
            }
        }
    }
}

void NavScene::DrawDebug() const {
    for (size_t i = 0; i + 2 < _debugTriangles.size(); i += 3)
        DebugDraw::Triangle(_debugTriangles[i], _debugTriangles[i + 1], _debugTriangles[i + 2], kMeshColor);
    for (size_t i = 0; i + 1 < _debugEdges.size(); i += 2)
        DebugDraw::Line(_debugEdges[i], _debugEdges[i + 1], kBorderColor);
    if (!_crowd) return;
    NavMeshPath path;
    for (const NavMeshAgent* a : _agents) {
        if (!a->IsOnNavMesh()) continue;
        // The disc stands where the crowd has the agent, which can differ from its transform.
        const float* p = _crowd->getAgent(a->_crowdIndex)->npos;
        DebugDraw::Circle(At(p), a->Radius(), kAgentColor);
        if (!a->GetPath(path)) continue;
        for (size_t c = 0; c + 1 < path.corners.size(); ++c)
            DebugDraw::Line(path.corners[c] + Vec3(0.f, kLift, 0.f),
                            path.corners[c + 1] + Vec3(0.f, kLift, 0.f), kPathColor);
    }
    // Obstacles are drawn from their transforms, so one without a slot shows too, as long as there
    // is a crowd.
    for (const NavMeshObstacle* o : _obstacles)
        DebugDraw::Circle(o->transform()->Position() + Vec3(0.f, kLift, 0.f), o->Radius(), kObstacleColor);
}

}  // namespace qv::detail
