/*
 * Holds the carried items in order of arrival and controls how they enter and leave. Adding starts
 * the subclass's move, then lists the item and raises PickableAdded; both searching takes end in
 * TakePickable, which unlists, detaches and reactivates the item before raising PickableRemoved.
 * Items can be destroyed while listed, so the public methods that read the list first drop dead
 * entries.
 */
#include "gameplay/inventory/InventoryBase.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/pickables/PickableDefinition.h"

namespace qv {

void InventoryBase::Reflect(TypeBuilder<InventoryBase>& b) {
    b.Field("StackingPoint", &InventoryBase::_stackingPoint);
    b.Field("PickUpDuration", &InventoryBase::_pickUpDuration);
    b.Field("PickUpEase", &InventoryBase::_pickUpEase);
}

// Const so that queries can call it, which is why _pickables is mutable. It can shift slots, so an
// index from before the call may name another item.
void InventoryBase::ForgetDead() const {
    std::erase_if(_pickables, [](const Ref<Pickable>& p) { return !p; });
}

int InventoryBase::Count() const {
    ForgetDead();
    return static_cast<int>(_pickables.size());
}

const std::vector<Ref<Pickable>>& InventoryBase::Pickables() const {
    ForgetDead();
    return _pickables;
}

Pickable* InventoryBase::At(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return _pickables[static_cast<size_t>(index)].get();
}

// Does not drop dead entries itself, and a null argument would match one; callers rule out both
// first.
int InventoryBase::IndexOf(const Pickable* pickable) const {
    for (size_t i = 0; i < _pickables.size(); ++i)
        if (_pickables[i].get() == pickable) return static_cast<int>(i);
    return -1;
}

void InventoryBase::AddPickable(Pickable* p) {
    if (!p) throw std::invalid_argument("no pickable to add to the inventory");
    ForgetDead();
    if (IndexOf(p) >= 0)
        throw std::invalid_argument("pickable is already in this inventory: " + p->gameObject()->Name());
    // Must run before the item is listed, since the subclass reads Count as the new slot: with
    // three items carried, the newcomer gets slot 3.
    MovePickable(p);
    _pickables.emplace_back(p);
    PickableAdded.Raise(p->Definition());
}

void InventoryBase::TakePickable(Pickable* pickable) {
    ForgetDead();
    const int index = pickable ? IndexOf(pickable) : -1;
    if (index < 0) throw std::invalid_argument("pickable is not in this inventory");
    // The hook runs while the item is still listed, so a subclass can still find its slot.
    OnPickableRemoving(pickable);
    _pickables.erase(_pickables.begin() + index);
    // Its pick-up move must not go on (or hide it at the end) once someone else moves it.
    Tween::KillAll(pickable->transform());
    pickable->transform()->SetParent(nullptr, true);
    // An item stored in InventoryInvisible was switched off at the end of its move.
    pickable->gameObject()->SetActive(true);
    PickableRemoved.Raise(pickable->Definition());
}

bool InventoryBase::TryTakePickable(const PickableDefinition* definition, Pickable*& pickable) {
    pickable = nullptr;
    if (!definition) return false;
    ForgetDead();
    // Walks from newest to oldest. The test comes before the decrement, so size 3 visits 2, 1, 0
    // and an empty list is skipped without the unsigned index wrapping.
    for (size_t i = _pickables.size(); i-- > 0;) {
        Pickable* p = _pickables[i].get();
        if (p->Definition() != definition) continue;
        TakePickable(p);
        pickable = p;
        return true;
    }
    return false;
}

bool InventoryBase::TakeRandomSellablePickable(Pickable*& pickable) {
    pickable = nullptr;
    const int count = Count();
    if (count == 0) return false;
    // One draw only: a part holding sellable and unsellable items may answer false.
    Pickable* drawn = _pickables[static_cast<size_t>(Random::Range(0, count))].get();
    // An item without a definition counts as unsellable and stays in the list.
    const PickableDefinition* definition = drawn->Definition();
    if (!definition || !definition->Sellable()) return false;
    TakePickable(drawn);
    pickable = drawn;
    return true;
}

bool InventoryBase::ContainsPickable(const PickableDefinition* definition) const {
    if (!definition) return false;
    ForgetDead();
    for (const Ref<Pickable>& p : _pickables)
        if (p->Definition() == definition) return true;
    return false;
}

}  // namespace qv
