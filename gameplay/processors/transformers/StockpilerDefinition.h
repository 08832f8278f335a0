#pragma once
#include "gameplay/processors/transformers/TransformerDefinition.h"

namespace qv {

class StockpilerRuleset;
template <class T>
class TypeBuilder;

// How a stockpiler piles, moves and paces its work.
// Asset menu: "QuorviaEngine/Processors/Transformers/StockpilerDefinition".
class StockpilerDefinition : public TransformerDefinition {
  public:
    StockpilerRuleset* Ruleset() const { return _ruleset; }
    // Seconds to turn one item before upgrades (0.01 to 2).
    float ModifyingDurationPerItem() const { return _modifyingDurationPerItem; }

    // Configuration: set by the content loader and by tests, never during play.
    void SetRuleset(StockpilerRuleset* ruleset) { _ruleset = ruleset; }
    void SetModifyingDurationPerItem(float seconds) { _modifyingDurationPerItem = seconds; }

    // The first fault that leaves the building unable to work: no ruleset, or a faulty one.
    DefinitionProblem Problem() const;
    // Values outside the editor's ranges are repaired and logged, as is a definition read from a file
    // without a ruleset (its buildings stand idle).
    void OnEnable() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<StockpilerDefinition>& b);

    StockpilerRuleset* _ruleset = nullptr;
    float _modifyingDurationPerItem = 1.f;
};

}  // namespace qv
