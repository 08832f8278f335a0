#pragma once
#include <algorithm>
#include <span>
#include <vector>

#include "engine/core/Log.h"
#include "gameplay/economy/EditorRange.h"
#include "gameplay/interactables/IInventoryCollector.h"

namespace qv {

class PickableDefinition;

// What both seller definitions check when they load: the editor's ranges, and that a collecting zone
// can ask for every kind on the list.
template <class D>
void CheckSellerDefinition(D& d, float& jumpHeight, float& jumpDuration, float& interval,
                           const std::vector<PickableDefinition*>& forSale) {
    jumpHeight = RepairToRange(jumpHeight, 0.f, 10.f, "JumpHeight", &d);
    jumpDuration = RepairToRange(jumpDuration, 0.01f, 5.f, "JumpDuration", &d);
    interval = RepairToRange(interval, 0.01f, 2.f, "CollectingFromInventoryInterval", &d);
    if (forSale.size() > IInventoryCollector::kMaxRequiredKinds)
        Log::Error("PickablesForSale lists more than 10 kinds; only the first 10 are sold.", &d);
}

// Copies the kinds for sale, in order, as far as the buffer reaches.
inline int CopyKindsForSale(const std::vector<PickableDefinition*>& forSale,
                            std::span<PickableDefinition*> results) {
    const size_t n = std::min(forSale.size(), results.size());
    for (size_t i = 0; i < n; ++i) results[i] = forSale[i];
    return static_cast<int>(n);
}

}  // namespace qv
