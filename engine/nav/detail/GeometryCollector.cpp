/*
 * Walks the scene's object tree from its roots and turns static colliders into world-space solids
 * with a navigation area. Visit carries the area and the mark down the tree, AddColliders filters
 * an object's colliders, and WorldSolid converts each one that remains.
 */
#include "engine/nav/detail/GeometryCollector.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace qv::detail {
namespace {

float MaxOf(const Vec3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}

// The collider's volume in the world, sized the way the physics module sizes it.
SolidShape WorldSolid(const Collider& collider) {
    const Transform& t = *collider.transform();
    // A mirrored object has negative scale; sizes need its magnitude.
    const Vec3 scale = glm::abs(t.LossyScale());
    const Quat rotation = t.Rotation();
    const Vec3 center = t.TransformPoint(collider.Center());
    ColliderShape s = collider.Shape();
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return SolidShape::Box(center, 0.5f * glm::abs(s.size) * scale, glm::mat3_cast(rotation));
        case ColliderShape::Kind::Sphere:
            // A sphere is a sweep of no length. It stays round under uneven scale by taking the
            // largest axis: radius 0.5 at scale (1, 2, 1) gives 1.
            return SolidShape::Swept(center, center, std::fabs(s.radius) * MaxOf(scale));
        case ColliderShape::Kind::Capsule: {
            const int axis = s.direction;
            // The two axes across the capsule widen it: for direction 1 (y) the indices are 2 and
            // 0, so z and x.
            const float radius = std::fabs(s.radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            Vec3 halfLine{0.f};
            // The height includes both round ends: height 2 and radius 0.5 leave a half line of
            // 0.5. A capsule shorter than its own width becomes a sphere, not a negative length.
            halfLine[axis] = std::max(0.f, 0.5f * std::fabs(s.height) * scale[axis] - radius);
            halfLine = rotation * halfLine;
            return SolidShape::Swept(center - halfLine, center + halfLine, radius);
        }
    }
    return {};
}

// A disabled body does not count, so its colliders still go into the mesh.
bool MovesWithBody(const GameObject& object) {
    const RigidBody* body = object.GetComponentInParent<RigidBody>();
    return body && body->IsActiveAndEnabled();
}

struct Walker {
    NavCollectObjects collect;
    std::vector<SolidShape>& out;

    // inherited: the area that sources above give this object; marked: whether any does.
    void Visit(const GameObject& object, NavArea inherited, bool marked) {
        // Returning here drops the whole subtree, not just this object.
        if (!object.ActiveInHierarchy()) return;
        NavArea area = inherited;
        bool ownMark = marked;
        // The first pair applies to this object, the second to its children. A source without
        // IncludeChildren changes only the first, so its children keep what came from above.
        NavArea below = inherited;
        bool belowMarked = marked;
        if (const NavMeshSource* source = object.GetComponent<NavMeshSource>(); source && source->Enabled()) {
            area = source->Area();
            ownMark = true;
            if (source->IncludeChildren()) {
                below = area;
                belowMarked = true;
            }
        }
        // Ignore skips the colliders but not the descent, so a child with its own source can still
        // add geometry.
        if ((ownMark || collect == NavCollectObjects::All) && area != NavArea::Ignore)
            AddColliders(object, area);
        for (const Transform* child : object.transform()->Children())
            Visit(*child->gameObject(), below, belowMarked);
    }

    void AddColliders(const GameObject& object, NavArea area) {
        bool checkedBody = false, moving = false;
        for (const auto& c : object.Components()) {
            const auto* collider = dynamic_cast<const Collider*>(c.get());
            if (!collider || !collider->Enabled() || collider->IsTrigger()) continue;
            // The search up the parents runs once per object, and only if it has a usable
            // collider.
            if (!checkedBody) {
                moving = MovesWithBody(object);
                checkedBody = true;
            }
            if (moving) return;
            SolidShape solid = WorldSolid(*collider);
            solid.area = area;
            out.push_back(solid);
        }
    }
};

}  // namespace

void CollectSolids(const Scene& scene, NavCollectObjects collect, std::vector<SolidShape>& out) {
    out.clear();
    Walker walker{collect, out};
    for (const GameObject* root : scene.RootObjects()) walker.Visit(*root, NavArea::Walkable, false);
}

}  // namespace qv::detail
