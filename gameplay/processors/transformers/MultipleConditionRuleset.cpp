/*
 * Decides whether a recipe of input kinds and one output can be worked with. Problem goes from the
 * size of the list to each input pair in order and then the output, and stops at the first fault
 * it meets. Inputs and output share OfPair, which gets the field path so that the message names
 * the exact entry.
 */
#include "gameplay/processors/transformers/MultipleConditionRuleset.h"

#include <string>

#include "engine/core/Reflection.h"
#include "gameplay/interactables/IInventoryCollector.h"
#include "gameplay/pickables/PickableDefinition.h"

namespace qv {
namespace {

DefinitionProblem OfPair(const PickableDefinitionCountPair& pair, const std::string& field) {
    if (DefinitionProblem p =
            DefinitionProblem::OfKind(pair.PickableDefinition, field + ".PickableDefinition"))
        return p;
    // The kind is tested before the count, so a pair with both wrong reports its kind.
    if (pair.Count < 1) return {field + ".Count", "must be at least 1, got " + std::to_string(pair.Count)};
    return {};
}

}  // namespace

void MultipleConditionRuleset::Reflect(TypeBuilder<MultipleConditionRuleset>& b) {
    b.Field("Inputs", &MultipleConditionRuleset::Inputs);
    b.Field("Output", &MultipleConditionRuleset::Output);
}

DefinitionProblem MultipleConditionRuleset::Problem() const {
    if (Inputs.empty()) return {"Inputs", "lists no kind to collect"};
    if (Inputs.size() > IInventoryCollector::kMaxRequiredKinds)
        return {"Inputs",
                "lists " + std::to_string(Inputs.size()) + " kinds; a collecting zone asks for at most 10"};
    for (size_t i = 0; i < Inputs.size(); ++i) {
        const std::string field = "Inputs[" + std::to_string(i) + "]";
        if (DefinitionProblem p = OfPair(Inputs[i], field)) return p;
        // Only earlier entries are compared, so for kinds A, B, A the fault is reported at
        // Inputs[2] and points back to Inputs[0]. The building counts a hand-over on the first
        // entry with that kind, so a second one would never be satisfied.
        for (size_t j = 0; j < i; ++j)
            if (Inputs[j].PickableDefinition == Inputs[i].PickableDefinition)
                return {field + ".PickableDefinition", "kind '" + Inputs[i].PickableDefinition->Name() +
                                                           "' is listed twice (also Inputs[" +
                                                           std::to_string(j) + "])"};
    }
    return OfPair(Output, "Output");
}

}  // namespace qv
