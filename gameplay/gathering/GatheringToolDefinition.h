#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DefinitionAsset.h"
#include "engine/core/PrefabRef.h"
#include "gameplay/data/database/IDatabaseEntry.h"

namespace qv {

class GatherableDefinition;
class GatheringTool;
class GatheringToolType;
template <class T>
class TypeBuilder;

// One gathering tool: what it works, how hard and how often it hits, its rank among tools that work the
// same sources, and the object put in the character's hand. Kept in the tool database; owned tools are
// saved as database indices. Asset menu: "QuorviaEngine/Gathering/GatheringToolDefinition".
class GatheringToolDefinition : public DefinitionAsset, public IDatabaseEntry {
  public:
    // Logs what a tool could not be used without, and repairs a UseInterval that is not positive.
    void OnEnable() override;

    // Stored with the asset, shown read-only, and rewritten by the database when it loads and whenever
    // it is edited.
    int32_t DatabaseIndex() const override { return _databaseIndex; }
    void SetDatabaseIndex(int32_t index) override { _databaseIndex = index; }

    GatheringToolType* GetGatheringToolType() const { return _gatheringToolType; }
    // A GatheringTool on a template object; each instance is told this definition when it is made.
    const PrefabRef<GatheringTool>& GatheringToolTemplate() const { return _gatheringToolTemplate; }
    int32_t Tier() const { return _tier; }
    int32_t BaseDamage() const { return _baseDamage; }
    // Seconds between two hits.
    float UseInterval() const { return _useInterval; }
    const std::vector<GatherableDefinition*>& GatherableDefinitions() const { return _gatherables; }
    // The tool's icon, for shops; gathering does not read it.
    const std::string& ToolSprite() const { return _toolSprite; }
    // The swing animation of the tool's type; -1 (none) without a type.
    int32_t InteractionAnimationId() const;

    // Whether this tool is meant for sources of that kind (the same asset).
    bool CanGather(const GatherableDefinition* source) const;

    // Configuration, for tests and tools.
    void Configure(GatheringToolType* type, PrefabRef<GatheringTool> toolTemplate, int32_t tier,
                   int32_t baseDamage, float useInterval, std::vector<GatherableDefinition*> gatherables);

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<GatheringToolDefinition>& b);

    int32_t _databaseIndex = 0;
    GatheringToolType* _gatheringToolType = nullptr;
    PrefabRef<GatheringTool> _gatheringToolTemplate;
    int32_t _tier = 0;
    int32_t _baseDamage = 10;
    float _useInterval = 1.f;
    std::vector<GatherableDefinition*> _gatherables;
    std::string _toolSprite;
};

}  // namespace qv
