#include "gameplay/processors/transformers/MultipleConditionDefinition.h"

#include "engine/core/Reflection.h"
#include "gameplay/economy/EditorRange.h"
#include "gameplay/processors/transformers/MultipleConditionRuleset.h"

namespace qv {

void MultipleConditionDefinition::Reflect(TypeBuilder<MultipleConditionDefinition>& b) {
    b.Field("_ruleset", &MultipleConditionDefinition::_ruleset);
    b.Field("_rowColumnHeight", &MultipleConditionDefinition::_rowColumnHeight);
    b.Field("_jumpHeight", &MultipleConditionDefinition::_jumpHeight);
    b.Field("_jumpDuration", &MultipleConditionDefinition::_jumpDuration);
    b.Field("_inventoryFeedingInterval", &MultipleConditionDefinition::_inventoryFeedingInterval);
    b.Field("_collectingFromInventoryInterval",
            &MultipleConditionDefinition::_collectingFromInventoryInterval);
}

DefinitionProblem MultipleConditionDefinition::Problem() const {
    if (!_ruleset) return {"_ruleset", "names no MultipleConditionRuleset"};
    if (DefinitionProblem p = _ruleset->Problem())
        return {"_ruleset", "ruleset '" + _ruleset->Name() + "': " + p.Describe()};
    return {};
}

void MultipleConditionDefinition::OnEnable() {
    _rowColumnHeight.RepairCounts("Output layout", this);
    _jumpHeight = RepairToRange(_jumpHeight, 0.f, 10.f, "JumpHeight", this);
    _jumpDuration = RepairToRange(_jumpDuration, 0.01f, 2.f, "JumpDuration", this);
    _inventoryFeedingInterval =
        RepairToRange(_inventoryFeedingInterval, 0.01f, 2.f, "InventoryFeedingInterval", this);
    _collectingFromInventoryInterval =
        RepairToRange(_collectingFromInventoryInterval, 0.01f, 2.f, "CollectingFromInventoryInterval", this);
    // The ruleset checks itself when it loads; here only that there is one.
    if (!_ruleset) DefinitionProblem::LogIfFromFile(*this, Problem());
}

}  // namespace qv
