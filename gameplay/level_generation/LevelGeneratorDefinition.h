#pragma once
#include <string>
#include <vector>

#include "engine/core/DefinitionAsset.h"
#include "engine/core/PrefabRef.h"
#include "gameplay/level_generation/SpawnableGroup.h"

namespace qv {

class Tile;

// One kind of generated level: its floor tile and its groups by hardness, entry 0 the easiest and the
// last the hardest, plus the candidates for the group before the end portal.
// Asset menu: "QuorviaEngine/LevelGeneration/LevelGeneratorDefinition".
class LevelGeneratorDefinition : public DefinitionAsset {
  public:
    // The hardest hardness level: the number of entries less one.
    int MaxLevel() const { return static_cast<int>(_spawnableGroups.size()) - 1; }
    // A group drawn uniformly from hardness level difficulty; none outside the levels.
    PrefabRef<Group> GetGroup(int difficulty) const;
    // Draws a hardness below MaxLevel (0 when there is only one level), then a group of it.
    PrefabRef<Group> GetRandomGroup(int& randomizedValue) const;
    PrefabRef<Group> GetLevelEndGroup() const;
    const PrefabRef<Tile>& TileTemplate() const { return _tile; }

    // What keeps it from building a level: no hardness levels, an empty group list, a group or tile
    // that names no prefab; "field '…': …". Empty when it can build.
    std::string Problem() const;

    const std::vector<SpawnableGroup>& SpawnableGroups() const { return _spawnableGroups; }
    void SetSpawnableGroups(std::vector<SpawnableGroup> groups) { _spawnableGroups = std::move(groups); }
    const SpawnableGroup& LevelEndGroup() const { return levelEndGroup; }
    void SetLevelEndGroup(SpawnableGroup group) { levelEndGroup = std::move(group); }
    void SetTileTemplate(PrefabRef<Tile> tile) { _tile = tile; }

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<LevelGeneratorDefinition>& b);

    std::vector<SpawnableGroup> _spawnableGroups;
    SpawnableGroup levelEndGroup;
    PrefabRef<Tile> _tile;
};

}  // namespace qv
