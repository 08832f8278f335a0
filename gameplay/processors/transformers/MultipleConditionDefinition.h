#pragma once
#include "engine/core/DefinitionAsset.h"
#include "gameplay/helpers/RowColumnHeight.h"
#include "gameplay/processors/transformers/DefinitionProblem.h"

namespace qv {

class MultipleConditionRuleset;
template <class T>
class TypeBuilder;

// How a multiple-condition building piles its output and moves items.
// Asset menu: "QuorviaEngine/Processors/Transformers/MultipleConditionDefinition".
class MultipleConditionDefinition : public DefinitionAsset {
  public:
    MultipleConditionRuleset* Ruleset() const { return _ruleset; }
    // Layout of the output pile; its capacity does not limit production.
    const qv::RowColumnHeight& RowColumnHeight() const { return _rowColumnHeight; }
    // Power of an input item's jump into the building (0 to 10).
    float JumpHeight() const { return _jumpHeight; }
    // Seconds of an input item's jump in and of an output item's jump onto the pile (0.01 to 2).
    float JumpDuration() const { return _jumpDuration; }
    // Seconds between two products handed to an inventory by the feeding zone (0.01 to 2).
    float InventoryFeedingInterval() const { return _inventoryFeedingInterval; }
    // Seconds between two items taken from an inventory by the collecting zone (0.01 to 2).
    float CollectingFromInventoryInterval() const { return _collectingFromInventoryInterval; }

    // Configuration: set by the content loader and by tests, never during play.
    void SetRuleset(MultipleConditionRuleset* ruleset) { _ruleset = ruleset; }
    void SetRowColumnHeight(const qv::RowColumnHeight& layout) { _rowColumnHeight = layout; }
    void SetJumpHeight(float power) { _jumpHeight = power; }
    void SetJumpDuration(float seconds) { _jumpDuration = seconds; }
    void SetInventoryFeedingInterval(float seconds) { _inventoryFeedingInterval = seconds; }
    void SetCollectingFromInventoryInterval(float seconds) { _collectingFromInventoryInterval = seconds; }

    // The first fault that leaves the building unable to work: no ruleset, or a faulty one.
    DefinitionProblem Problem() const;
    // Values outside the editor's ranges are repaired and logged, as is a definition read from a file
    // without a ruleset (its buildings stand idle).
    void OnEnable() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<MultipleConditionDefinition>& b);

    MultipleConditionRuleset* _ruleset = nullptr;
    qv::RowColumnHeight _rowColumnHeight;
    float _jumpHeight = 1.f;
    float _jumpDuration = 0.3f;
    float _inventoryFeedingInterval = 0.2f;
    float _collectingFromInventoryInterval = 0.2f;
};

}  // namespace qv
