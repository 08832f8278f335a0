// Queries without a mesh to walk: points sample to themselves, rays are free, paths are straight lines.
#include "engine/nav/NavMesh.h"

#include "engine/nav/detail/NavScene.h"

namespace qv {

// Answers from the caller's points alone, once ReadyNavScene finds a scene to ask; without one,
// each query returns false. Ray and path ends are moved to the height of their start.
bool NavMesh::Exists(const Scene* scene) {
    return detail::ReadyNavScene(scene) != nullptr;
}

bool NavMesh::SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance, const Scene* scene) {
    hit = {};
    // Written as a negation so that NaN is refused too; a distance of 0 is accepted.
    if (!detail::ReadyNavScene(scene) || !(maxDistance >= 0.f)) return false;
    hit.position = point;
    hit.normal = math::kUp;
    hit.hit = true;
    return true;
}

bool NavMesh::Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit, const Scene* scene) {
    hit = {};
    if (!detail::ReadyNavScene(scene)) return false;
    // False means nothing was in the way, yet the end is filled in: from (0, 1, 0) to (3, 5, 4)
    // ends at (3, 1, 4), distance 5.
    hit.position = Vec3(to.x, from.y, to.z);
    hit.distance = glm::distance(from, hit.position);
    return false;
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path, const Scene* scene) {
    path.corners.clear();
    path.status = NavPathStatus::Invalid;
    if (!detail::ReadyNavScene(scene)) return false;
    path.corners = {from, Vec3(to.x, from.y, to.z)};
    path.status = NavPathStatus::Complete;
    return true;
}

}  // namespace qv
