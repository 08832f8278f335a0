/*
 * Registers the component as its scene's navigation settings while it is enabled, and passes
 * builds and mesh queries on to that scene's NavScene. Build and the queries first check that this
 * surface is the registered one, so another surface in the same scene reports no mesh and no
 * polygons. Setters only store values, which count from the next build.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/nav/detail/NavScene.h"

namespace qv {

void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& b) {
    b.Field("_agentRadius", &NavMeshSurface::_agentRadius);
    b.Field("_agentHeight", &NavMeshSurface::_agentHeight);
    b.Field("_agentMaxClimb", &NavMeshSurface::_agentMaxClimb);
    b.Field("_agentMaxSlope", &NavMeshSurface::_agentMaxSlope);
    b.Field("_cellSize", &NavMeshSurface::_cellSize);
    b.Field("_cellHeight", &NavMeshSurface::_cellHeight);
    b.Field("_minRegionArea", &NavMeshSurface::_minRegionArea);
    b.Field("_collectObjects", &NavMeshSurface::_collectObjects);
    b.Field("_boundsCenter", &NavMeshSurface::_boundsCenter);
    b.Field("_boundsSize", &NavMeshSurface::_boundsSize);
    // Bound by name so that it can be called through reflection.
    b.Method<&NavMeshSurface::Build>("Build");
}

void NavMeshSurface::OnEnable() {
    NavigationWorld::Get().For(*gameObject()->GetScene()).SetSurface(this);
}

void NavMeshSurface::OnDisable() {
    // Find can return null, where OnEnable uses Get; with no world or scene entry there is nothing
    // to undo.
    NavigationWorld* world = NavigationWorld::Find();
    detail::NavScene* scene = world ? world->Find(gameObject()->GetScene()) : nullptr;
    // Clears the slot only if it still holds this surface, so disabling one does not unregister
    // another that took its place.
    if (scene && scene->Surface() == this) scene->SetSurface(nullptr);
}

bool NavMeshSurface::Build() {
    if (!IsActiveAndEnabled()) return false;
    detail::NavScene& scene = NavigationWorld::Get().For(*gameObject()->GetScene());
    // The check comes first, so an unregistered surface never triggers a build with another one's
    // settings.
    return scene.Surface() == this && scene.Build();
}

bool NavMeshSurface::HasMesh() const {
    NavigationWorld* world = NavigationWorld::Find();
    const detail::NavScene* scene = world ? world->Find(gameObject()->GetScene()) : nullptr;
    return scene && scene->Surface() == this && scene->HasMesh();
}

int NavMeshSurface::PolygonCount() const {
    NavigationWorld* world = NavigationWorld::Find();
    const detail::NavScene* scene = world ? world->Find(gameObject()->GetScene()) : nullptr;
    return scene && scene->Surface() == this ? scene->PolygonCount() : 0;
}

void NavMeshSurface::SetBounds(const Vec3& center, const Vec3& size) {
    _boundsCenter = center;
    _boundsSize = size;
}

}  // namespace qv
