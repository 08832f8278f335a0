/*
 * Exposes the two kinds to content under the names Input and Output and reports the first fault in
 * them; with both faulty, only Input is named.
 */
#include "gameplay/processors/transformers/StockpilerRuleset.h"

#include "engine/core/Reflection.h"
#include "gameplay/pickables/PickableDefinition.h"

namespace qv {

void StockpilerRuleset::Reflect(TypeBuilder<StockpilerRuleset>& b) {
    b.Field("Input", &StockpilerRuleset::_input);
    b.Field("Output", &StockpilerRuleset::_output);
}

DefinitionProblem StockpilerRuleset::Problem() const {
    if (DefinitionProblem p = DefinitionProblem::OfKind(_input, "Input")) return p;
    return DefinitionProblem::OfKind(_output, "Output");
}

}  // namespace qv
