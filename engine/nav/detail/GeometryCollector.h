#pragma once
#include <vector>

#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/detail/SolidShape.h"

namespace qv {
class Scene;
}

namespace qv::detail {

// The solids a scene's navigation mesh is built from: the static colliders of active objects that a
// NavMeshSource marks (or all of them), with the area of the nearest source above each.
void CollectSolids(const Scene& scene, NavCollectObjects collect, std::vector<SolidShape>& out);

}  // namespace qv::detail
