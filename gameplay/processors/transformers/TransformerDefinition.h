#pragma once
#include <string>

#include "engine/core/DefinitionAsset.h"
#include "gameplay/helpers/RowColumnHeight.h"
#include "gameplay/processors/transformers/DefinitionProblem.h"

namespace qv {

// What both transformer definitions configure besides their ruleset: the layout of the piles, the jumps
// into them and the pace of the building's zones. Each subclass lists these fields in its own Reflect,
// so content names them on the subclass as before.
class TransformerDefinition : public DefinitionAsset {
  public:
    // Layout of the piles: a stockpiler's capacity limits its input pile only; a batch building's output
    // pile has no limit.
    const qv::RowColumnHeight& RowColumnHeight() const { return _rowColumnHeight; }
    // Power of an item's jump into the building or onto a pile (0 to 10).
    float JumpHeight() const { return _jumpHeight; }
    // Seconds of an item's jump (0.01 to 2).
    float JumpDuration() const { return _jumpDuration; }
    // Seconds between two products handed to an inventory by the feeding zone (0.01 to 2).
    float InventoryFeedingInterval() const { return _inventoryFeedingInterval; }
    // Seconds between two items taken from an inventory by the collecting zone (0.01 to 2).
    float CollectingFromInventoryInterval() const { return _collectingFromInventoryInterval; }

    // Configuration: set by the content loader and by tests, never during play.
    void SetRowColumnHeight(const qv::RowColumnHeight& layout) { _rowColumnHeight = layout; }
    void SetJumpHeight(float power) { _jumpHeight = power; }
    void SetJumpDuration(float seconds) { _jumpDuration = seconds; }
    void SetInventoryFeedingInterval(float seconds) { _inventoryFeedingInterval = seconds; }
    void SetCollectingFromInventoryInterval(float seconds) { _collectingFromInventoryInterval = seconds; }

  protected:
    // Values outside the editor's ranges are repaired and logged: the layout and the jumps, then the
    // zones' pace.
    void RepairLayoutAndJumps(const char* layoutName);
    void RepairZoneIntervals();

    // No ruleset, or the ruleset's own first fault, as a fault of the field _ruleset.
    template <class Ruleset>
    static DefinitionProblem ProblemOfRuleset(const Ruleset* ruleset, const char* rulesetType) {
        if (!ruleset) return {"_ruleset", std::string("names no ") + rulesetType};
        if (DefinitionProblem p = ruleset->Problem())
            return {"_ruleset", "ruleset '" + ruleset->Name() + "': " + p.Describe()};
        return {};
    }

    qv::RowColumnHeight _rowColumnHeight;
    float _jumpHeight = 1.f;
    float _jumpDuration = 0.3f;
    float _inventoryFeedingInterval = 0.2f;
    float _collectingFromInventoryInterval = 0.2f;
};

}  // namespace qv
