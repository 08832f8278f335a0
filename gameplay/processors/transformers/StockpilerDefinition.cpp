#include "gameplay/processors/transformers/StockpilerDefinition.h"

#include "engine/core/Reflection.h"
#include "gameplay/economy/EditorRange.h"
#include "gameplay/processors/transformers/StockpilerRuleset.h"

namespace qv {

void StockpilerDefinition::Reflect(TypeBuilder<StockpilerDefinition>& b) {
    b.Field("_ruleset", &StockpilerDefinition::_ruleset);
    b.Field("_rowColumnHeight", &StockpilerDefinition::_rowColumnHeight);
    b.Field("_jumpHeight", &StockpilerDefinition::_jumpHeight);
    b.Field("_jumpDuration", &StockpilerDefinition::_jumpDuration);
    b.Field("_modifyingDurationPerItem", &StockpilerDefinition::_modifyingDurationPerItem);
    b.Field("_inventoryFeedingInterval", &StockpilerDefinition::_inventoryFeedingInterval);
    b.Field("_collectingFromInventoryInterval", &StockpilerDefinition::_collectingFromInventoryInterval);
}

DefinitionProblem StockpilerDefinition::Problem() const {
    if (!_ruleset) return {"_ruleset", "names no StockpilerRuleset"};
    if (DefinitionProblem p = _ruleset->Problem())
        return {"_ruleset", "ruleset '" + _ruleset->Name() + "': " + p.Describe()};
    return {};
}

void StockpilerDefinition::OnEnable() {
    _rowColumnHeight.RepairCounts("Stockpiler layout", this);
    _jumpHeight = RepairToRange(_jumpHeight, 0.f, 10.f, "JumpHeight", this);
    _jumpDuration = RepairToRange(_jumpDuration, 0.01f, 2.f, "JumpDuration", this);
    _modifyingDurationPerItem =
        RepairToRange(_modifyingDurationPerItem, 0.01f, 2.f, "ModifyingDurationPerItem", this);
    _inventoryFeedingInterval =
        RepairToRange(_inventoryFeedingInterval, 0.01f, 2.f, "InventoryFeedingInterval", this);
    _collectingFromInventoryInterval =
        RepairToRange(_collectingFromInventoryInterval, 0.01f, 2.f, "CollectingFromInventoryInterval", this);
    // The ruleset checks itself when it loads; here only that there is one.
    if (!_ruleset) DefinitionProblem::LogIfFromFile(*this, Problem());
}

}  // namespace qv
