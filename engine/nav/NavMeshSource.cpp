/*
 * Tells the navigation world that a scene's geometry has changed whenever a source is enabled,
 * disabled or edited while active; it builds nothing itself.
 */
#include "engine/nav/NavMeshSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavigationWorld.h"

namespace qv {

void NavMeshSource::Reflect(TypeBuilder<NavMeshSource>& b) {
    b.Field("_area", &NavMeshSource::_area);
    b.Field("_includeChildren", &NavMeshSource::_includeChildren);
}

void NavMeshSource::SetArea(NavArea area) {
    _area = area;
    // An inactive source needs no notice, since OnEnable gives it later.
    if (IsActiveAndEnabled()) Changed();
}

void NavMeshSource::SetIncludeChildren(bool include) {
    _includeChildren = include;
    if (IsActiveAndEnabled()) Changed();
}

void NavMeshSource::OnEnable() {
    Changed();
}

void NavMeshSource::OnDisable() {
    Changed();
}

void NavMeshSource::Changed() {
    // Uses Find rather than Get, and without a world there is nothing to notify.
    if (NavigationWorld* world = NavigationWorld::Find()) world->GeometryChanged(gameObject()->GetScene());
}

}  // namespace qv
