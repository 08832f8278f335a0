/*
 * Runs a building that gathers several kinds of items and turns each full set into a batch of
 * output. OnCreate copies the ruleset's inputs into a list of needs, GetRequiredPickableDefinition
 * reports those still open, and CollectFromInventory counts them down. When the last one is met,
 * ProduceOutput takes items from the output pool, sends them to the pile and resets the needs. A
 * building whose definition is missing or faulty stays unusable and makes nothing.
 */
#include "gameplay/processors/transformers/PickableTransformerMultipleCondition.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "gameplay/helpers/QuorviaHelper.h"
#include "gameplay/helpers/TweenHelper.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "gameplay/pools/PickablePool.h"
#include "gameplay/processors/transformers/MultipleConditionDefinition.h"
#include "gameplay/processors/transformers/MultipleConditionRuleset.h"

namespace qv {

void PickableTransformerMultipleCondition::Reflect(TypeBuilder<PickableTransformerMultipleCondition>& b) {
    b.Field("_multipleConditionDefinition",
            &PickableTransformerMultipleCondition::_multipleConditionDefinition);
}

MultipleConditionRuleset* PickableTransformerMultipleCondition::Ruleset() const {
    return _multipleConditionDefinition ? _multipleConditionDefinition->Ruleset() : nullptr;
}

void PickableTransformerMultipleCondition::OnCreate() {
    if (!_multipleConditionDefinition) {
        Log::Error("PickableTransformerMultipleCondition has no _multipleConditionDefinition.", this);
        return;
    }
    if (DefinitionProblem p = _multipleConditionDefinition->Problem()) {
        Log::Error(p.In(*_multipleConditionDefinition) + "; this building takes and makes nothing.", this);
        return;
    }
    const MultipleConditionRuleset& ruleset = *Ruleset();
    // Count is stored twice: one copy is counted down, the other stays as the value ResetNeeds
    // restores.
    _neededResources.reserve(ruleset.Inputs.size());
    for (const PickableDefinitionCountPair& pair : ruleset.Inputs)
        _neededResources.push_back({pair.PickableDefinition, pair.Count, pair.Count});
    const int32_t layout = _multipleConditionDefinition->RowColumnHeight().GetCapacity();
    // Room for two batches or two full layouts, whichever is larger: a layout of 12 and an output
    // of 3 reserve 24. It is no limit, since the pile can grow past it.
    _spawnedPickables.Reserve(static_cast<size_t>(std::max(layout, ruleset.Output.Count) * 2));
    // Set last, after every check has passed. Later methods rely on it when they use the
    // definition and ruleset without testing for null.
    _usable = true;
}

float PickableTransformerMultipleCondition::CollectingFromInventoryInterval() const {
    return _multipleConditionDefinition ? _multipleConditionDefinition->CollectingFromInventoryInterval()
                                        : 1.f;
}

float PickableTransformerMultipleCondition::InventoryFeedingInterval() const {
    return _multipleConditionDefinition ? _multipleConditionDefinition->InventoryFeedingInterval() : 1.f;
}

PickableDefinition* PickableTransformerMultipleCondition::ProductType() const {
    return _usable ? Ruleset()->Output.PickableDefinition : nullptr;
}

PickableTransformerMultipleCondition::Need* PickableTransformerMultipleCondition::NeedOf(
    const PickableDefinition* kind) {
    // The ruleset allows a kind only once, so the first match is the only one.
    for (Need& n : _neededResources)
        if (n.kind == kind) return &n;
    return nullptr;
}

int32_t PickableTransformerMultipleCondition::RemainingNeed(const PickableDefinition* kind) const {
    for (const Need& n : _neededResources)
        if (n.kind == kind) return n.remaining;
    // A kind the building does not take gives 0, the same answer as a need already met.
    return 0;
}

bool PickableTransformerMultipleCondition::HasOutputPlace() {
    if (_modifiedStockpilePoint) return true;
    // Without a feeding zone a batch would have nowhere to go, so nothing is taken in.
    if (!_reportedNoStockpilePoint)
        Log::Error("PickableTransformerMultipleCondition has no output stockpile point (no feeding zone).",
                   this);
    // Remembered so that repeated requests from a collecting zone do not log the same error again.
    _reportedNoStockpilePoint = true;
    return false;
}

int PickableTransformerMultipleCondition::GetRequiredPickableDefinition(
    std::span<PickableDefinition*> results) {
    if (!_usable || !HasOutputPlace()) return 0;
    int written = 0;
    for (const Need& n : _neededResources) {
        if (written == static_cast<int>(results.size())) break;
        // Needs with 2, 0 and 1 remaining yield the first and third kinds and a return value of 2.
        // Slots beyond that count are left untouched.
        if (n.remaining >= 1) results[static_cast<size_t>(written++)] = n.kind;
    }
    return written;
}

void PickableTransformerMultipleCondition::CollectFromInventory(Pickable* pickable) {
    if (!pickable) return;
    const MultipleConditionDefinition* d = _multipleConditionDefinition;
    if (!_usable) {
        // Handed over all the same: it is this building's now, and it has no use for it.
        pickable->ReleaseToPool();
        return;
    }
    // Started before the kind is looked up, so an item of an unwanted kind also ends up in its
    // pool.
    TweenHelper::JumpToDisappearIntoPool(pickable, transform()->Position(), d->JumpHeight(), 1,
                                         d->JumpDuration());
    PickableDefinition* kind = pickable->Definition();
    Need* need = NeedOf(kind);
    if (!need) {
        Log::Error("PickableTransformerMultipleCondition was handed a kind it does not take.", this);
        return;
    }
    // Counted now, not when the jump ends.
    need->remaining -= 1;
    // Copied before the event is raised, so the listeners and the test below work with the same
    // number even if a listener causes the needs to change.
    const int32_t remaining = need->remaining;
    Collected.Raise(kind, remaining);
    if (remaining <= 0) ProduceOutput();
}

void PickableTransformerMultipleCondition::ProduceOutput() {
    if (!_usable) return;
    // One kind reaching zero is not enough: with 0 and 2 remaining, the batch waits for the second
    // kind.
    for (const Need& n : _neededResources)
        if (n.remaining >= 1) return;
    Transform* point = _modifiedStockpilePoint.get();
    if (!point) {
        // Called only for its error message; the result is known to be false here.
        HasOutputPlace();
        return;
    }
    const PickableDefinitionCountPair& output = Ruleset()->Output;
    PickablePool* pool = output.PickableDefinition->Pool();
    const Vec3 from = transform()->Position();
    for (int32_t i = 0; i < output.Count; ++i) {
        Pickable* item = pool->TakeFromPool();
        if (!item) break;  // the pool has said why
        Transform* t = item->transform();
        // The pile belongs to the building, wherever the item was left when it went back to its pool.
        t->SetParent(nullptr, true);
        t->SetPosition(from);
        // The count is read before the push, so it equals the new item's slot: with 4 items piled,
        // the next goes to slot 4 and the one after to slot 5. Pushing first would leave a gap.
        JumpOrganized(item, point, _spawnedPickables.Count());
        _spawnedPickables.Push(item);
    }
    // Reset before the event, so a listener to Produced already sees the needs of the next batch.
    ResetNeeds();
    Produced.Raise();
}

void PickableTransformerMultipleCondition::ResetNeeds() {
    // Sets the full count rather than adding it, so nothing carries over from one batch to the
    // next.
    for (Need& n : _neededResources) n.remaining = n.count;
}

void PickableTransformerMultipleCondition::JumpOrganized(Pickable* pickableItem, Transform* pivotPoint,
                                                         int index) {
    // The slot's offset is local to the pivot, and TransformPoint turns it into a world position
    // once, when the jump starts.
    const Vec3 offset = QuorviaHelper::GetPoint(index, _multipleConditionDefinition->RowColumnHeight());
    TweenHelper::Jump(pickableItem->transform(), pivotPoint->TransformPoint(offset),
                      _multipleConditionDefinition->JumpDuration());
}

void PickableTransformerMultipleCondition::OnDestroy() {
    // Items belong to their pools: none is left lying about with nobody to hand it out.
    _spawnedPickables.ReleaseAll();
}

}  // namespace qv
