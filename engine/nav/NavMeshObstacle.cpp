/*
 * Keeps a measured velocity for an object moved by other means: enabling records the start
 * position and joins the scene's navigation, and each Sync compares the new position with the last
 * one.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/nav/detail/NavScene.h"

namespace qv {

void NavMeshObstacle::Reflect(TypeBuilder<NavMeshObstacle>& b) {
    b.Field("_radius", &NavMeshObstacle::_radius);
    b.Field("_height", &NavMeshObstacle::_height);
}

NavMeshObstacle::~NavMeshObstacle() {
    if (_nav) _nav->Remove(*this);
}

void NavMeshObstacle::SetRadius(float radius) {
    _radius = std::max(0.f, radius);
}

void NavMeshObstacle::SetHeight(float height) {
    _height = std::max(0.f, height);
}

void NavMeshObstacle::OnEnable() {
    // Starts from the current place, so that the first Sync does not measure a jump from an old
    // position.
    _lastPosition = transform()->Position();
    _velocity = Vec3(0.f);
    NavigationWorld::Get().For(*gameObject()->GetScene()).Add(*this);
}

void NavMeshObstacle::OnDisable() {
    if (_nav) _nav->Remove(*this);
}

void NavMeshObstacle::Placed(int crowdIndex) {
    _crowdIndex = crowdIndex;
}

void NavMeshObstacle::Sync(float deltaSeconds) {
    const Vec3 position = transform()->Position();
    // Moving 0.1 units in 0.02 s gives 5 units per second. A zero time step keeps the previous
    // velocity and avoids dividing by zero.
    if (deltaSeconds > 0.f) _velocity = (position - _lastPosition) / deltaSeconds;
    _lastPosition = position;
}

}  // namespace qv
