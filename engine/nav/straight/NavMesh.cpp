// Queries without a mesh to walk: points sample to themselves, rays are free, paths are straight lines.
#include "engine/nav/NavMesh.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/nav/detail/NavScene.h"

namespace qv {
namespace {

detail::NavScene* Ready(const Scene* scene) {
    if (!Engine::HasInstance()) return nullptr;
    if (!scene) scene = Engine::Instance().Scenes().GetActiveScene();
    NavigationWorld* world = NavigationWorld::Find();
    detail::NavScene* nav = world && scene ? world->Find(scene) : nullptr;
    return nav && nav->EnsureBuilt() ? nav : nullptr;
}

}  // namespace

bool NavMesh::Exists(const Scene* scene) {
    return Ready(scene) != nullptr;
}

bool NavMesh::SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance, const Scene* scene) {
    hit = {};
    if (!Ready(scene) || !(maxDistance >= 0.f)) return false;
    hit.position = point;
    hit.normal = math::kUp;
    hit.hit = true;
    return true;
}

bool NavMesh::Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit, const Scene* scene) {
    hit = {};
    if (!Ready(scene)) return false;
    hit.position = Vec3(to.x, from.y, to.z);
    hit.distance = glm::distance(from, hit.position);
    return false;
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path, const Scene* scene) {
    path.corners.clear();
    path.status = NavPathStatus::Invalid;
    if (!Ready(scene)) return false;
    path.corners = {from, Vec3(to.x, from.y, to.z)};
    path.status = NavPathStatus::Complete;
    return true;
}

}  // namespace qv
