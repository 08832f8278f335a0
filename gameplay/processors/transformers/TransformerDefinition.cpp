/*
 * Repairs the settings that transformer definitions share; nothing here calls the two helpers, so
 * each subclass must do so from its own OnEnable.
 */
#include "gameplay/processors/transformers/TransformerDefinition.h"

#include "gameplay/economy/EditorRange.h"

namespace qv {

void TransformerDefinition::RepairLayoutAndJumps(const char* layoutName) {
    _rowColumnHeight.RepairCounts(layoutName, this);
    _jumpHeight = RepairToRange(_jumpHeight, 0.f, 10.f, "JumpHeight", this);
    // Unlike the height, which may be 0, a jump always keeps some duration.
    _jumpDuration = RepairToRange(_jumpDuration, 0.01f, 2.f, "JumpDuration", this);
}

void TransformerDefinition::RepairZoneIntervals() {
    _inventoryFeedingInterval =
        RepairToRange(_inventoryFeedingInterval, 0.01f, 2.f, "InventoryFeedingInterval", this);
    _collectingFromInventoryInterval =
        RepairToRange(_collectingFromInventoryInterval, 0.01f, 2.f, "CollectingFromInventoryInterval", this);
}

}  // namespace qv
