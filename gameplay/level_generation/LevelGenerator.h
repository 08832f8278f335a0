#pragma once
#include <string>
#include <vector>

#include "engine/core/DefinitionAsset.h"
#include "engine/core/MathUtil.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Ref.h"

namespace qv {

class GameObject;
class LevelGeneratorDefinition;
class Portal;
class Tile;

// Builds generated levels in the current scene and removes them again: a straight chain of tiles from a
// starting point, each group tile carrying a group chosen by a difficulty budget, then a level-end
// group and the end portal, with a back portal beside the start. Every random draw comes from the
// engine's seeded source, so a seed gives the same level.
//
// One level per generator: while one stands, Generate from any entrance does nothing (the level's own
// entrance is inactive until a portal removes the level). A level whose scene went away no longer counts.
// Asset menu: "QuorviaEngine/LevelGeneration/LevelGenerator".
class LevelGenerator : public DefinitionAsset {
  public:
    // Remembers and deactivates the entrance, spawns the back portal at tileStartingPoint +
    // backPortalPoint and builds the tiles. False, with the reason logged, when a level stands already
    // or the content cannot build one; the entrance then stays as it was.
    bool Generate(int level, int difficulty, int tileLength, const Vec3& tileStartingPoint,
                  const Vec3& backPortalPoint, GameObject* levelEntrance);
    void SpawnBackPortal(const Vec3& tileStartPoint, const Vec3& portalSpawnPointRelative);
    // tileLength + 3 tiles from startingPos: a bare start tile, tileLength group tiles, the level-end
    // group's tile and the end portal's tile.
    void SpawnLevel(int level, int difficulty, int tileLength, const Vec3& startingPos);
    // Reactivates the entrance and destroys everything the level is made of (at the end of the frame).
    void DestroyLevel();

    // Whether a level of this generator stands now.
    bool HasLevel() const;
    // What keeps Generate from building level `level` with tileLength group tiles; empty when nothing.
    std::string Problem(int level, int tileLength) const;

    GameObject* LevelEntrance() const { return _levelEntrance.get(); }
    // The tiles and the back portal of the standing level, in the order they were made.
    const std::vector<Ref<GameObject>>& InstantiatedLevel() const { return _instantiatedLevel; }
    const std::vector<LevelGeneratorDefinition*>& Data() const { return _data; }
    void SetData(std::vector<LevelGeneratorDefinition*> data) { _data = std::move(data); }
    const PrefabRef<Portal>& TownPortal() const { return _townPortal; }
    void SetTownPortal(PrefabRef<Portal> portal) { _townPortal = portal; }

    void OnEnable() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<LevelGenerator>& b);
    std::string Describe() const;
    Tile* AddTile(const LevelGeneratorDefinition& d, const Vec3& at);
    bool BuildTiles(const LevelGeneratorDefinition& d, int difficulty, int tileLength,
                    const Vec3& startingPos);

    std::vector<LevelGeneratorDefinition*> _data;
    PrefabRef<Portal> _townPortal;
    Ref<GameObject> _levelEntrance;
    std::vector<Ref<GameObject>> _instantiatedLevel;
};

}  // namespace qv
