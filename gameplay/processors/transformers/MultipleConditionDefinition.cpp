/*
 * Binds the definition's fields for reflection and checks them on load. OnEnable first has the
 * base class repair the layout, jump and interval values, then logs a missing ruleset. Problem
 * also covers a faulty ruleset, which is how a building learns that it cannot work.
 */
#include "gameplay/processors/transformers/MultipleConditionDefinition.h"

#include "engine/core/Reflection.h"
#include "gameplay/processors/transformers/MultipleConditionRuleset.h"

namespace qv {

void MultipleConditionDefinition::Reflect(TypeBuilder<MultipleConditionDefinition>& b) {
    // Only _ruleset is declared by this class; the other fields bound here are inherited from
    // TransformerDefinition.
    b.Field("_ruleset", &MultipleConditionDefinition::_ruleset);
    b.Field("_rowColumnHeight", &MultipleConditionDefinition::_rowColumnHeight);
    b.Field("_jumpHeight", &MultipleConditionDefinition::_jumpHeight);
    b.Field("_jumpDuration", &MultipleConditionDefinition::_jumpDuration);
    b.Field("_inventoryFeedingInterval", &MultipleConditionDefinition::_inventoryFeedingInterval);
    b.Field("_collectingFromInventoryInterval",
            &MultipleConditionDefinition::_collectingFromInventoryInterval);
}

DefinitionProblem MultipleConditionDefinition::Problem() const {
    return ProblemOfRuleset(_ruleset, "MultipleConditionRuleset");
}

void MultipleConditionDefinition::OnEnable() {
    RepairLayoutAndJumps("Output layout");
    RepairZoneIntervals();
    // The ruleset checks itself when it loads; here only that there is one.
    if (!_ruleset) DefinitionProblem::LogIfFromFile(*this, Problem());
}

}  // namespace qv
