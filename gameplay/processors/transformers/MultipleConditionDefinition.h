#pragma once
#include "gameplay/processors/transformers/TransformerDefinition.h"

namespace qv {

class MultipleConditionRuleset;
template <class T>
class TypeBuilder;

// How a multiple-condition building piles its output and moves items. The layout's capacity does not
// limit production.
// Asset menu: "QuorviaEngine/Processors/Transformers/MultipleConditionDefinition".
class MultipleConditionDefinition : public TransformerDefinition {
  public:
    MultipleConditionRuleset* Ruleset() const { return _ruleset; }
    // Configuration: set by the content loader and by tests, never during play.
    void SetRuleset(MultipleConditionRuleset* ruleset) { _ruleset = ruleset; }

    // The first fault that leaves the building unable to work: no ruleset, or a faulty one.
    DefinitionProblem Problem() const;
    // Values outside the editor's ranges are repaired and logged, as is a definition read from a file
    // without a ruleset (its buildings stand idle).
    void OnEnable() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<MultipleConditionDefinition>& b);

    MultipleConditionRuleset* _ruleset = nullptr;
};

}  // namespace qv
