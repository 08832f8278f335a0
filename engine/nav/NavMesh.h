#pragma once
#include "engine/core/MathUtil.h"
#include "engine/nav/NavPath.h"

namespace qv {

class Scene;

// Queries on the navigation mesh of a scene (the active scene unless one is given). They build a mesh
// that is due first. Without a mesh every query answers false.
class NavMesh {
  public:
    // Whether the scene has a mesh.
    static bool Exists(const Scene* scene = nullptr);
    // The mesh point nearest to point, if one lies within maxDistance of it along each axis.
    static bool SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance,
                               const Scene* scene = nullptr);
    // Walks the mesh from the point nearest to from straight towards to. True when an edge of the mesh is
    // in the way: hit.position is where it stops and hit.normal the wall's. False when the way is free
    // (hit.position is then the end) or there is no mesh near from.
    static bool Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit, const Scene* scene = nullptr);
    // The path an agent would take; false when there is none (path.status Invalid).
    static bool CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path,
                              const Scene* scene = nullptr);
};

}  // namespace qv
