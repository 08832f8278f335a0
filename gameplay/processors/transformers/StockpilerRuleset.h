#pragma once
#include "engine/core/DefinitionAsset.h"
#include "gameplay/processors/transformers/DefinitionProblem.h"

namespace qv {

class PickableDefinition;
template <class T>
class TypeBuilder;

// What a stockpiler turns into what: one item of Input becomes one item of Output.
// Asset menu: "QuorviaEngine/Processors/Transformers/StockpilerRuleset".
class StockpilerRuleset : public DefinitionAsset {
  public:
    // The kind consumed.
    PickableDefinition* Input() const { return _input; }
    // The kind produced; new items come from its pool.
    PickableDefinition* Output() const { return _output; }
    void SetInput(PickableDefinition* kind) { _input = kind; }
    void SetOutput(PickableDefinition* kind) { _output = kind; }

    // The first fault: a kind left out, or one without a pool.
    DefinitionProblem Problem() const;
    // A faulty ruleset read from a file is logged as a content error when it loads and when it is
    // edited; the buildings on it stand idle.
    void OnEnable() override { DefinitionProblem::LogIfFromFile(*this, Problem()); }
    void OnValidate() override { OnEnable(); }

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<StockpilerRuleset>& b);

    PickableDefinition* _input = nullptr;
    PickableDefinition* _output = nullptr;
};

}  // namespace qv
