#include "gameplay/inventory/InventoryVisible.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"
#include "gameplay/helpers/QuorviaHelper.h"
#include "gameplay/pickables/Pickable.h"

namespace qv {
namespace {

constexpr Vec3 kUpright{0.f, 0.f, 0.f};

}  // namespace

void InventoryVisible::Reflect(TypeBuilder<InventoryVisible>& b) {
    b.Base<InventoryBase>();
    b.Field("_rowColumnHeight", &InventoryVisible::_rowColumnHeight);
}

bool InventoryVisible::IsCapacityFull() const {
    return Count() >= _rowColumnHeight.GetCapacity();
}

void InventoryVisible::Validate(const Object* owner) {
    _rowColumnHeight.RepairCounts("Visible inventory layout", owner);
}

void InventoryVisible::MovePickable(Pickable* pickable) {
    const Vec3 target = QuorviaHelper::GetPoint(Count(), _rowColumnHeight);
    Transform* t = pickable->transform();
    Tween::KillAll(t);
    t->SetParent(StackingPoint(), true);
    Tween::LocalRotate(t, kUpright, PickUpDuration()).SetRecyclable(true);
    Tween::LocalMove(t, target, PickUpDuration()).SetEase(PickUpEase()).SetRecyclable(true);
}

void InventoryVisible::OnPickableRemoving(Pickable* pickable) {
    // Each item above slides into the slot below it. The slot, not where the item below happens to
    // be, so that items still flying in or sliding from an earlier take land on the grid; their
    // earlier motion is stopped so that it cannot carry them back to their old slot.
    const auto& items = Pickables();
    for (int j = IndexOf(pickable) + 1; j < static_cast<int>(items.size()); ++j) {
        Transform* t = items[static_cast<size_t>(j)]->transform();
        Tween::KillAll(t);
        Tween::LocalMove(t, QuorviaHelper::GetPoint(j - 1, _rowColumnHeight), kSlideDuration)
            .SetRecyclable(true);
        Tween::LocalRotate(t, kUpright, kSlideDuration).SetRecyclable(true);
    }
}

}  // namespace qv
