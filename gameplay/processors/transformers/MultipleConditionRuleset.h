#pragma once
#include <vector>

#include "engine/core/DefinitionAsset.h"
#include "gameplay/processors/transformers/DefinitionProblem.h"
#include "gameplay/processors/transformers/PickableDefinitionCountPair.h"

namespace qv {

template <class T>
class TypeBuilder;

// What a multiple-condition building needs and what one batch yields: every input pair's count of its
// kind, then Output.Count items of the output kind.
// Asset menu: "QuorviaEngine/Processors/Transformers/MultipleConditionRuleset".
class MultipleConditionRuleset : public DefinitionAsset {
  public:
    // Each kind at most once, at most ten kinds (what a collecting zone can ask for at once).
    std::vector<PickableDefinitionCountPair> Inputs;
    PickableDefinitionCountPair Output;

    // The first fault: no inputs, too many, a kind left out, listed twice or without a pool, a count
    // below 1.
    DefinitionProblem Problem() const;
    // A faulty ruleset read from a file is logged as a content error when it loads and when it is
    // edited; the buildings on it stand idle.
    void OnEnable() override { DefinitionProblem::LogIfFromFile(*this, Problem()); }
    void OnValidate() override { OnEnable(); }

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<MultipleConditionRuleset>& b);
};

}  // namespace qv
