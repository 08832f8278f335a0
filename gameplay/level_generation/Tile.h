#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class Group;
class LevelGenerator;
class Portal;

// One floor piece of a generated level. A group lands at a random point of the area around the centre
// point (_spawnRange: half-extents along world x and z), raised by _heightOffsetForGroup; the next tile
// is attached at the end point. With debug drawing on, every tile outlines that area.
class Tile : public Component {
  public:
    const char* TypeName() const override { return "Tile"; }

    // Where the next tile goes (the tile itself when it has no end point).
    Transform* GetEndPoint() const;
    Transform* CenterPoint() const;
    // Draws dx, then dz, and clones the group there turned half round, as a child of this tile.
    GameObject* SpawnGroup(const PrefabRef<Group>& group);
    // Clones the portal at the raised centre point, as a child of this tile, as an end portal of blg.
    Portal* SpawnPortal(const PrefabRef<Portal>& portal, LevelGenerator* blg);

    Vec2 SpawnRange() const { return _spawnRange; }
    void SetSpawnRange(const Vec2& halfExtents) { _spawnRange = halfExtents; }
    float HeightOffsetForGroup() const { return _heightOffsetForGroup; }
    void SetHeightOffsetForGroup(float offset) { _heightOffsetForGroup = offset; }
    void SetCenterPoint(Transform* point) { _centerPoint.Reset(point); }
    void SetEndPoint(Transform* point) { _endPoint.Reset(point); }

    void OnCreate() override;
    void OnUpdate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<Tile>& b);
    Vec3 RaisedCenter() const;

    Vec2 _spawnRange{0.f};
    Ref<Transform> _centerPoint;
    Ref<Transform> _endPoint;
    // Closes the path beyond the tile that holds the portal home, so nobody walks on into the scenery.
    PrefabRef<> _endBarrier;
    float _heightOffsetForGroup = 0.f;
};

}  // namespace qv
