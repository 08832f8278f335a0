/*
 * Presents an actor's visible and invisible stores as one inventory. Each kind's definition
 * decides which part holds it, and adding, taking and searching all go through that same choice.
 * While the component is enabled, the parts' events also keep each kind's counter variable in step
 * with what is carried. Receiving can be gated by the actor's interactor, but taking items out is
 * not.
 */
#include "gameplay/inventory/InventoryManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "gameplay/actors/IInteractor.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/pickables/PickableDefinition.h"

namespace qv {

void InventoryManager::Reflect(TypeBuilder<InventoryManager>& b) {
    b.Field("_inventoryInvisible", &InventoryManager::_inventoryInvisible);
    b.Field("_inventoryVisible", &InventoryManager::_inventoryVisible);
    b.Method<&InventoryManager::RaisePile>("RaisePile");
}

void InventoryManager::RaisePile(int32_t layers) {
    if (layers <= 0) {
        Log::Error("InventoryManager::RaisePile needs a positive number of layers, got " +
                       std::to_string(layers) + ".",
                   this);
        return;
    }
    RowColumnHeight layout = _inventoryVisible.Layout();
    // The rise is cut off at kMaxCount without an error; the other counts of the layout are set
    // back as they were.
    layout.HeightCount = std::min(RowColumnHeight::kMaxCount, layout.HeightCount + layers);
    _inventoryVisible.SetLayout(layout);
}

void InventoryManager::OnCreate() {
    // The player's or a worker's mover; an actor without one may always trade.
    _interactor.Reset(GetComponent<IInteractor>());
    _inventoryVisible.Validate(this);
    _inventoryInvisible.Validate(this);
    if (!_inventoryVisible.StackingPoint()) Log::Error("Visible inventory has no StackingPoint.", this);
    if (!_inventoryInvisible.StackingPoint()) Log::Error("Invisible inventory has no StackingPoint.", this);
}

// Items added or removed while the component is disabled do not reach the counters, since both
// handlers are subscribed only between here and OnDisable.
void InventoryManager::OnEnable() {
    // The casts give both entries one type, which the braced list needs; the parts are of
    // different classes.
    for (InventoryBase* part : {static_cast<InventoryBase*>(&_inventoryVisible),
                                static_cast<InventoryBase*>(&_inventoryInvisible)}) {
        part->PickableAdded.Subscribe<&InventoryManager::OnPickableAdded>(this);
        part->PickableRemoved.Subscribe<&InventoryManager::OnPickableRemoved>(this);
    }
}

void InventoryManager::OnDisable() {
    for (InventoryBase* part : {static_cast<InventoryBase*>(&_inventoryVisible),
                                static_cast<InventoryBase*>(&_inventoryInvisible)}) {
        part->PickableAdded.Unsubscribe<&InventoryManager::OnPickableAdded>(this);
        part->PickableRemoved.Unsubscribe<&InventoryManager::OnPickableRemoved>(this);
    }
}

bool InventoryManager::IsInteractable() const {
    // Asked on every call, so the answer follows the interactor's present state. The fallback also
    // serves when the interactor found in OnCreate has gone.
    if (const IInteractor* interactor = _interactor.get()) return interactor->IsInteractable();
    return _alwaysInteractable.IsInteractable();
}

// The choice is made anew on every call. A definition's Visible must therefore not change while
// items of its kind are carried, or later searches would look in the other part.
InventoryBase& InventoryManager::PartFor(const PickableDefinition& definition) {
    if (definition.Visible()) return _inventoryVisible;
    return _inventoryInvisible;
}

const InventoryBase& InventoryManager::PartFor(const PickableDefinition& definition) const {
    if (definition.Visible()) return _inventoryVisible;
    return _inventoryInvisible;
}

// Both checks throw before a part is touched, so a rejected item leaves the inventory as it was.
// Room is not checked here; callers ask CanTakePickable first.
void InventoryManager::AddPickable(Pickable* pickable) {
    if (!pickable) throw std::invalid_argument("no pickable to add to the inventory");
    const PickableDefinition* definition = pickable->Definition();
    if (!definition) throw std::invalid_argument("pickable has no kind: " + pickable->gameObject()->Name());
    PartFor(*definition).AddPickable(pickable);
}

bool InventoryManager::CanTakePickable(const PickableDefinition* definition) const {
    if (!definition || !IsInteractable()) return false;
    return PartFor(*definition).CanTakePickable();
}

bool InventoryManager::TakePickable(const PickableDefinition* definition, Pickable*& pickable) {
    // Cleared first, so that the early return for a missing definition also leaves the caller with
    // null.
    pickable = nullptr;
    if (!definition) return false;
    return PartFor(*definition).TryTakePickable(definition, pickable);
}

bool InventoryManager::ContainsPickable(const PickableDefinition* definition) const {
    return definition && PartFor(*definition).ContainsPickable(definition);
}

// Picks a part first, then lets that part draw one of its items. False does not prove that nothing
// sellable is carried: the drawn item may be unsellable, and the other part is not tried
// afterwards.
bool InventoryManager::TakeRandomPickable(Pickable*& pickable) {
    pickable = nullptr;
    const bool visibleHolds = !_inventoryVisible.IsEmpty();
    const bool invisibleHolds = !_inventoryInvisible.IsEmpty();
    if (!visibleHolds && !invisibleHolds) return false;
    bool invisible = invisibleHolds;
    // The toss is between parts and ignores how many items each holds. With 1 visible and 9
    // invisible items, the visible one is drawn about half the time, and each invisible one about
    // once in 18.
    if (visibleHolds && invisibleHolds) invisible = Random::Value() > 0.5f;
    return invisible ? TakeRandomInvisiblePickable(pickable) : TakeRandomVisiblePickable(pickable);
}

bool InventoryManager::TakeRandomVisiblePickable(Pickable*& pickable) {
    return _inventoryVisible.TakeRandomSellablePickable(pickable);
}

bool InventoryManager::TakeRandomInvisiblePickable(Pickable*& pickable) {
    return _inventoryInvisible.TakeRandomSellablePickable(pickable);
}

void InventoryManager::OnPickableAdded(PickableDefinition* definition) {
    // Kinds without a variable are simply not counted. The saturating add holds a counter at its
    // upper limit instead of letting it wrap around.
    if (IntVariable* counter = definition ? definition->Variable() : nullptr)
        counter->SetRuntimeValue(math::SaturatingAdd(counter->RuntimeValue(), 1));
}

void InventoryManager::OnPickableRemoved(PickableDefinition* definition) {
    if (IntVariable* counter = definition ? definition->Variable() : nullptr)
        counter->SetRuntimeValue(math::SaturatingSub(counter->RuntimeValue(), 1));
}

}  // namespace qv
