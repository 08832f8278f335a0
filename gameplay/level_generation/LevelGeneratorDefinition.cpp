/*
 * Answers the generator's requests for groups by drawing from lists sorted by hardness, and checks
 * that those lists can be drawn from. Problem is meant to come first: the generator asks it before
 * building, so that the draws do not run into an empty list or an unset prefab.
 */
#include "gameplay/level_generation/LevelGeneratorDefinition.h"

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "gameplay/level_generation/Tile.h"

namespace qv {
namespace {

// An empty list gives an empty reference and uses up no random number. Otherwise the upper bound
// is exclusive, so a list of 3 yields index 0, 1 or 2.
PrefabRef<Group> Draw(const SpawnableGroup& groups) {
    if (groups.Group.empty()) return {};
    return groups.Group[static_cast<size_t>(Random::Range(0, static_cast<int>(groups.Group.size())))];
}

// Stops at the first fault and puts its index in the text, as in "field
// '_spawnableGroups[1].Group[0]': names no group prefab".
std::string ProblemOf(const SpawnableGroup& groups, const std::string& field) {
    if (groups.Group.empty()) return "field '" + field + ".Group': lists no group";
    for (size_t i = 0; i < groups.Group.size(); ++i)
        if (!groups.Group[i])
            return "field '" + field + ".Group[" + std::to_string(i) + "]': names no group prefab";
    return {};
}

}  // namespace

void LevelGeneratorDefinition::Reflect(TypeBuilder<LevelGeneratorDefinition>& b) {
    b.Field("_spawnableGroups", &LevelGeneratorDefinition::_spawnableGroups);
    b.Field("levelEndGroup", &LevelGeneratorDefinition::levelEndGroup);
    b.Field("_tile", &LevelGeneratorDefinition::_tile);
}

PrefabRef<Group> LevelGeneratorDefinition::GetGroup(int difficulty) const {
    if (difficulty < 0 || difficulty >= static_cast<int>(_spawnableGroups.size())) return {};
    return Draw(_spawnableGroups[static_cast<size_t>(difficulty)]);
}

PrefabRef<Group> LevelGeneratorDefinition::GetRandomGroup(int& randomizedValue) const {
    // The hardest level is left out: with 4 entries MaxLevel is 3 and the draw gives 0, 1 or 2.
    // The caller needs the value to subtract it from its difficulty budget.
    randomizedValue = Random::Range(0, MaxLevel());
    return GetGroup(randomizedValue);
}

PrefabRef<Group> LevelGeneratorDefinition::GetLevelEndGroup() const {
    return Draw(levelEndGroup);
}

std::string LevelGeneratorDefinition::Problem() const {
    if (_spawnableGroups.empty()) return "field '_spawnableGroups': lists no hardness level";
    for (size_t i = 0; i < _spawnableGroups.size(); ++i)
        if (std::string p = ProblemOf(_spawnableGroups[i], "_spawnableGroups[" + std::to_string(i) + "]");
            !p.empty())
            return p;
    // The end group is checked like a hardness level, since its draw has the same needs.
    if (std::string p = ProblemOf(levelEndGroup, "levelEndGroup"); !p.empty()) return p;
    if (!_tile) return "field '_tile': names no tile prefab";
    return {};
}

}  // namespace qv
