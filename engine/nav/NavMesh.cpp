/*
 * Answers navigation queries on a scene's mesh through Detour: nearest point, straight ray and
 * path corners. The queries look up the scene's ready NavScene and snap their starting point to a
 * polygon with Nearest before asking anything further, and return false when either step fails.
 * Results are reset at the start, so an early exit leaves no data from a former call.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMeshQuery.h>

#include <cmath>

#include "engine/nav/detail/NavScene.h"

namespace qv {
namespace {

constexpr int kMaxPolys = 256;
constexpr int kMaxCorners = 128;
constexpr float kStartReach = 2.f;
// Rounding of Detour's nearest point.
constexpr float kSampleSlack = 1e-4f;

// Search extents with at least 4 up and down, so a start well above or below the ground can still
// find it: Reach(2) gives (2, 4, 2).
Vec3 Reach(float r) {
    return Vec3(r, std::max(r, 4.f), r);
}

}  // namespace

bool NavMesh::Exists(const Scene* scene) {
    return detail::ReadyNavScene(scene) != nullptr;
}

bool NavMesh::SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance, const Scene* scene) {
    hit = {};
    detail::NavScene* nav = detail::ReadyNavScene(scene);
    unsigned int ref = 0;
    // The negated comparison refuses a NaN distance along with negative ones.
    if (!nav || !(maxDistance >= 0.f) || !nav->Nearest(point, Vec3(maxDistance), ref, hit.position))
        return false;
    // Detour searches the polygons whose bounds touch the box; the nearest point of one of them may still
    // lie outside it (a polygon reaching round a pillar).
    if (glm::any(glm::greaterThan(glm::abs(hit.position - point), Vec3(maxDistance + kSampleSlack)))) {
        hit.position = Vec3(0.f);
        return false;
    }
    hit.distance = glm::distance(point, hit.position);
    hit.normal = math::kUp;
    hit.hit = true;
    return true;
}

bool NavMesh::Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit, const Scene* scene) {
    hit = {};
    detail::NavScene* nav = detail::ReadyNavScene(scene);
    unsigned int start = 0;
    Vec3 begin;
    if (!nav || !nav->Nearest(from, Reach(kStartReach), start, begin)) return false;
    float t = 0.f, normal[3] = {0.f, 0.f, 0.f};
    dtPolyRef visited[kMaxPolys];
    int count = 0;
    if (dtStatusFailed(nav->Query()->raycast(start, &begin.x, &to.x, &nav->Filter(), &t, normal, visited,
                                             &count, kMaxPolys)))
        return false;
    const Vec3 end(to.x, begin.y, to.z);
    // Detour sets t to the largest float when the ray reaches its end unhindered; otherwise t is
    // the fraction travelled, so 0.25 of an 8 unit ray stops 2 units along.
    hit.hit = t <= 1.f;
    hit.position = hit.hit ? begin + (end - begin) * t : end;
    // The ray runs in the plane; the height comes from the polygon it stops in.
    float height = hit.position.y;
    if (count > 0 &&
        dtStatusSucceed(nav->Query()->getPolyHeight(visited[count - 1], &hit.position.x, &height)))
        hit.position.y = height;
    hit.normal = Vec3(normal[0], normal[1], normal[2]);
    hit.distance = glm::distance(begin, hit.position);
    // A clear ray also returns false, but with position at its end point.
    return hit.hit;
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path, const Scene* scene) {
    path.corners.clear();
    path.status = NavPathStatus::Invalid;
    detail::NavScene* nav = detail::ReadyNavScene(scene);
    unsigned int start = 0;
    Vec3 begin;
    if (!nav || !nav->Nearest(from, Reach(kStartReach), start, begin)) return false;
    detail::PlannedPath planned;
    if (nav->Planner().Plan(start, begin, to, planned)) return false;
    float corners[kMaxCorners * 3];
    int count = 0;
    // Detour pulls the polygon corridor into turning points, three floats each, and stops at
    // kMaxCorners, so count cannot exceed the buffer.
    nav->Query()->findStraightPath(&begin.x, &planned.end.x, planned.polys, planned.count, corners, nullptr,
                                   nullptr, &count, kMaxCorners);
    for (int i = 0; i < count; ++i)
        path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    path.status = planned.partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return true;
}

}  // namespace qv
