#include "gameplay/level_generation/LevelGenerator.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "gameplay/level_generation/LevelGeneratorDefinition.h"
#include "gameplay/level_generation/Portal.h"
#include "gameplay/level_generation/Tile.h"

namespace qv {
namespace {
const Quat kNoRotation{1.f, 0.f, 0.f, 0.f};

std::string NameOf(const DefinitionAsset& asset) {
    return asset.Path().empty() ? std::string("(made in code)") : "'" + asset.Path() + "'";
}
}  // namespace

void LevelGenerator::Reflect(TypeBuilder<LevelGenerator>& b) {
    b.Field("_data", &LevelGenerator::_data);
    b.Field("_townPortal", &LevelGenerator::_townPortal);
}

void LevelGenerator::OnEnable() {
    _levelEntrance.Reset();
    _instantiatedLevel.clear();
}

std::string LevelGenerator::Describe() const {
    return "LevelGenerator " + NameOf(*this);
}

bool LevelGenerator::HasLevel() const {
    for (const Ref<GameObject>& part : _instantiatedLevel)
        if (GameObject* go = part.get(); go && !go->DestroyPending()) return true;
    return false;
}

std::string LevelGenerator::Problem(int level, int tileLength) const {
    if (level < 0 || level >= static_cast<int>(_data.size()))
        return "level " + std::to_string(level) + " is outside _data, which holds " +
               std::to_string(_data.size()) + " kinds of level";
    const LevelGeneratorDefinition* d = _data[static_cast<size_t>(level)];
    if (!d) return "field '_data[" + std::to_string(level) + "]': names no LevelGeneratorDefinition";
    if (std::string p = d->Problem(); !p.empty()) return "LevelGeneratorDefinition " + NameOf(*d) + ": " + p;
    if (!_townPortal) return "field '_townPortal': names no portal prefab";
    if (tileLength < 0) return "a tile length of " + std::to_string(tileLength) + " is negative";
    return {};
}

bool LevelGenerator::Generate(int level, int difficulty, int tileLength, const Vec3& tileStartingPoint,
                              const Vec3& backPortalPoint, GameObject* levelEntrance) {
    if (HasLevel()) {
        Log::Info(Describe() +
                      " builds one level at a time; this entrance waits until the standing one is "
                      "left through a portal",
                  levelEntrance);
        return false;
    }
    if (std::string p = Problem(level, tileLength); !p.empty()) {
        Log::Error(Describe() + " builds no level: " + p, levelEntrance);
        return false;
    }
    _instantiatedLevel.clear();  // what is left of a level whose scene went away
    _levelEntrance.Reset(levelEntrance);
    if (levelEntrance) levelEntrance->SetActive(false);
    SpawnBackPortal(tileStartingPoint, backPortalPoint);
    if (!BuildTiles(*_data[static_cast<size_t>(level)], difficulty, tileLength, tileStartingPoint)) {
        // A template that would not clone (its error is in the log): no half level without a way out.
        Log::Error(Describe() + " could not finish the level; it is removed again", levelEntrance);
        DestroyLevel();
        return false;
    }
    return true;
}

void LevelGenerator::SpawnBackPortal(const Vec3& tileStartPoint, const Vec3& portalSpawnPointRelative) {
    Portal* portal = _townPortal.Instantiate(tileStartPoint + portalSpawnPointRelative, kNoRotation);
    if (!portal) return;
    portal->Initialize(this, false);
    _instantiatedLevel.emplace_back(portal->gameObject());
}

void LevelGenerator::SpawnLevel(int level, int difficulty, int tileLength, const Vec3& startingPos) {
    if (std::string p = Problem(level, tileLength); !p.empty()) {
        Log::Error(Describe() + " builds no level: " + p, this);
        return;
    }
    if (!BuildTiles(*_data[static_cast<size_t>(level)], difficulty, tileLength, startingPos))
        Log::Error(Describe() + " could not finish the level", this);
}

Tile* LevelGenerator::AddTile(const LevelGeneratorDefinition& d, const Vec3& at) {
    Tile* tile = d.TileTemplate().Instantiate(at, kNoRotation);
    if (tile) _instantiatedLevel.emplace_back(tile->gameObject());
    return tile;
}

// The budget is spent from the first group tile on: a tile takes the hardest level as soon as the budget
// covers the hardest level on every tile still to come (itself included), otherwise a random easier one.
// It may run below zero. Kept in 64 bits, so no budget or length can overflow it. False when a tile or
// the end portal would not clone.
bool LevelGenerator::BuildTiles(const LevelGeneratorDefinition& d, int difficulty, int tileLength,
                                const Vec3& startingPos) {
    const int maxLevel = d.MaxLevel();
    int64_t budget = difficulty;
    Tile* previous = AddTile(d, startingPos);
    for (int remaining = tileLength; remaining >= 1 && previous; --remaining) {
        Tile* tile = AddTile(d, previous->GetEndPoint()->Position());
        if (!tile) return false;
        if (budget >= static_cast<int64_t>(maxLevel) * remaining) {
            tile->SpawnGroup(d.GetGroup(maxLevel));
            budget -= maxLevel;
        } else {
            int hardness = 0;
            const PrefabRef<Group> group = d.GetRandomGroup(hardness);
            tile->SpawnGroup(group);
            budget -= hardness;
        }
        previous = tile;
    }
    if (!previous) return false;
    Tile* endGroupTile = AddTile(d, previous->GetEndPoint()->Position());
    if (!endGroupTile) return false;
    endGroupTile->SpawnGroup(d.GetLevelEndGroup());
    Tile* portalTile = AddTile(d, endGroupTile->GetEndPoint()->Position());
    return portalTile && portalTile->SpawnPortal(_townPortal, this);
}

// The level is put out of play at once and destroyed at the end of the frame: nothing of it runs for
// the rest of the frame, and the navigation mesh is rebuilt once, without it.
void LevelGenerator::DestroyLevel() {
    for (const Ref<GameObject>& part : _instantiatedLevel)
        if (GameObject* go = part.get()) {
            go->SetActive(false);
            Object::Destroy(go);
        }
    _instantiatedLevel.clear();
    if (GameObject* entrance = _levelEntrance.get()) entrance->SetActive(true);
    _levelEntrance.Reset();
}

}  // namespace qv
