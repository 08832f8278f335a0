/*
 * Fills one floor piece with either a group at a random offset from the raised centre or the end
 * portal exactly on it. Both are cloned as children of the tile, so they go when LevelGenerator
 * destroys it. The generator also chains tiles by reading each one's end point.
 */
#include "gameplay/level_generation/Tile.h"

#include "engine/core/DebugDraw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "gameplay/level_generation/Group.h"
#include "gameplay/level_generation/Portal.h"

namespace qv {
namespace {
constexpr Vec4 kAreaColor{1.f, 0.85f, 0.2f, 1.f};
}  // namespace

void Tile::Reflect(TypeBuilder<Tile>& b) {
    b.Field("_spawnRange", &Tile::_spawnRange);
    b.Field("_centerPoint", &Tile::_centerPoint);
    b.Field("_endPoint", &Tile::_endPoint);
    b.Field("_heightOffsetForGroup", &Tile::_heightOffsetForGroup);
    b.Field("_endBarrier", &Tile::_endBarrier);
}

void Tile::OnCreate() {
    if (!_centerPoint) Log::Error("Tile has no _centerPoint; groups land at the tile's own position", this);
    if (!_endPoint) Log::Error("Tile has no _endPoint; the next tile lands on this one", this);
}

Transform* Tile::GetEndPoint() const {
    Transform* end = _endPoint.get();
    // Falls back to the tile's own transform, so BuildTiles can use the result without a null
    // check.
    return end ? end : transform();
}

Transform* Tile::CenterPoint() const {
    Transform* center = _centerPoint.get();
    return center ? center : transform();
}

Vec3 Tile::RaisedCenter() const {
    return CenterPoint()->Position() + Vec3(0.f, _heightOffsetForGroup, 0.f);
}

GameObject* Tile::SpawnGroup(const PrefabRef<Group>& group) {
    // Both draws come before the clone, so even a failed clone uses up two values of the seeded
    // sequence. A _spawnRange of (3, 2) gives x offsets within 3 and z offsets within 2, along
    // world axes however the tile is turned.
    const float dx = Random::Range(-_spawnRange.x, _spawnRange.x);
    const float dz = Random::Range(-_spawnRange.y, _spawnRange.y);
    Group* root = group.Instantiate(RaisedCenter() + Vec3(dx, 0.f, dz),
                                    math::FromEuler(Vec3(0.f, 180.f, 0.f)), transform());
    return root ? root->gameObject() : nullptr;
}

Portal* Tile::SpawnPortal(const PrefabRef<Portal>& portal, LevelGenerator* blg) {
    Portal* p = portal.Instantiate(RaisedCenter(), Quat(1.f, 0.f, 0.f, 0.f), transform());
    if (p) p->Initialize(blg, true);
    // The barrier is optional and does not affect the result: BuildTiles judges success by the
    // portal alone.
    if (_endBarrier) _endBarrier.Instantiate(GetEndPoint()->Position(), transform()->Rotation(), transform());
    return p;
}

// The area groups land in (the editor's outline of a selected tile, here for every tile while drawing).
void Tile::OnUpdate() {
    if (!DebugDraw::Enabled()) return;
    // Doubles the half-extents, so (3, 2) is drawn 6 by 4, at the centre point without the group
    // height offset.
    DebugDraw::WireBox(CenterPoint()->Position(), Vec3(2.f * _spawnRange.x, 1.f, 2.f * _spawnRange.y),
                       kAreaColor);
}

}  // namespace qv
