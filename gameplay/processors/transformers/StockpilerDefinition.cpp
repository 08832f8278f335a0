/*
 * Names a stockpiler's settings for content and, on enabling, repairs its numbers before checking
 * that it has a ruleset.
 */
#include "gameplay/processors/transformers/StockpilerDefinition.h"

#include "engine/core/Reflection.h"
#include "gameplay/economy/EditorRange.h"
#include "gameplay/processors/transformers/StockpilerRuleset.h"

namespace qv {

void StockpilerDefinition::Reflect(TypeBuilder<StockpilerDefinition>& b) {
    b.Field("_ruleset", &StockpilerDefinition::_ruleset);
    // This and the fields below, except the modifying duration, are inherited; the base registers
    // none itself, so one added there must be listed here too.
    b.Field("_rowColumnHeight", &StockpilerDefinition::_rowColumnHeight);
    b.Field("_jumpHeight", &StockpilerDefinition::_jumpHeight);
    b.Field("_jumpDuration", &StockpilerDefinition::_jumpDuration);
    b.Field("_modifyingDurationPerItem", &StockpilerDefinition::_modifyingDurationPerItem);
    b.Field("_inventoryFeedingInterval", &StockpilerDefinition::_inventoryFeedingInterval);
    b.Field("_collectingFromInventoryInterval", &StockpilerDefinition::_collectingFromInventoryInterval);
}

// Passes on the ruleset's own first fault as well, so a building that asks here before starting
// work need not check the ruleset separately.
DefinitionProblem StockpilerDefinition::Problem() const {
    return ProblemOfRuleset(_ruleset, "StockpilerRuleset");
}

void StockpilerDefinition::OnEnable() {
    RepairLayoutAndJumps("Stockpiler layout");
    // Must stay above 0: the stockpiler waits until its timer reaches this value divided by
    // upgrades + 1.
    _modifyingDurationPerItem =
        RepairToRange(_modifyingDurationPerItem, 0.01f, 2.f, "ModifyingDurationPerItem", this);
    RepairZoneIntervals();
    // The ruleset checks itself when it loads; here only that there is one.
    if (!_ruleset) DefinitionProblem::LogIfFromFile(*this, Problem());
}

}  // namespace qv
