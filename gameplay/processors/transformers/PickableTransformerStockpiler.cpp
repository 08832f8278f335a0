#include "gameplay/processors/transformers/PickableTransformerStockpiler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "gameplay/helpers/QuorviaHelper.h"
#include "gameplay/helpers/TweenHelper.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "gameplay/pools/PickablePool.h"
#include "gameplay/processors/transformers/StockpilerDefinition.h"
#include "gameplay/processors/transformers/StockpilerRuleset.h"

namespace qv {

void PickableTransformerStockpiler::Reflect(TypeBuilder<PickableTransformerStockpiler>& b) {
    b.Field("_stockpilerDefinition", &PickableTransformerStockpiler::_stockpilerDefinition);
    b.Field("_unmodifiedStockpilePoint", &PickableTransformerStockpiler::_unmodifiedStockpilePoint);
    b.Method<&PickableTransformerStockpiler::Upgrade>("Upgrade");
}

void PickableTransformerStockpiler::OnCreate() {
    if (!_stockpilerDefinition) {
        Log::Error("PickableTransformerStockpiler has no _stockpilerDefinition.", this);
        return;
    }
    if (DefinitionProblem p = _stockpilerDefinition->Problem()) {
        Log::Error(p.In(*_stockpilerDefinition) + "; this building takes and makes nothing.", this);
        return;
    }
    if (!_unmodifiedStockpilePoint) {
        Log::Error(
            "PickableTransformerStockpiler has no _unmodifiedStockpilePoint; its input piles at the "
            "building.",
            this);
        _unmodifiedStockpilePoint.Reset(transform());
    }
    const auto capacity = static_cast<size_t>(_stockpilerDefinition->RowColumnHeight().GetCapacity());
    _unmodifiedPickables.Reserve(capacity);
    _modifiedPickables.Reserve(capacity * 2);
    _usable = true;
}

float PickableTransformerStockpiler::CollectingFromInventoryInterval() const {
    return _stockpilerDefinition ? _stockpilerDefinition->CollectingFromInventoryInterval() : 1.f;
}

float PickableTransformerStockpiler::InventoryFeedingInterval() const {
    return _stockpilerDefinition ? _stockpilerDefinition->InventoryFeedingInterval() : 1.f;
}

PickableDefinition* PickableTransformerStockpiler::ProductType() const {
    return _usable ? _stockpilerDefinition->Ruleset()->Output() : nullptr;
}

float PickableTransformerStockpiler::Threshold() const {
    if (!_stockpilerDefinition) return 0.f;
    return _stockpilerDefinition->ModifyingDurationPerItem() / static_cast<float>(_workSpeedMultiplier + 1);
}

bool PickableTransformerStockpiler::IsUnmodifiedItemCapacityFull() const {
    if (!_usable) return true;
    return _unmodifiedPickables.Count() >= _stockpilerDefinition->RowColumnHeight().GetCapacity();
}

int PickableTransformerStockpiler::GetRequiredPickableDefinition(std::span<PickableDefinition*> results) {
    if (results.empty() || IsUnmodifiedItemCapacityFull()) return 0;
    results[0] = _stockpilerDefinition->Ruleset()->Input();
    return 1;
}

void PickableTransformerStockpiler::CollectFromInventory(Pickable* pickable) {
    if (!pickable) return;
    if (!_usable) {
        // Handed over all the same: it is this building's now, and it has nowhere to put it.
        pickable->ReleaseToPool();
        return;
    }
    Transform* point = _unmodifiedStockpilePoint ? _unmodifiedStockpilePoint.get() : transform();
    JumpOrganized(pickable, point, _unmodifiedPickables.Count());
    _unmodifiedPickables.Push(pickable);
}

void PickableTransformerStockpiler::JumpOrganized(Pickable* pickableItem, Transform* pivotPoint, int index) {
    const Vec3 offset = QuorviaHelper::GetPoint(index, _stockpilerDefinition->RowColumnHeight());
    TweenHelper::Jump(pickableItem->transform(), pivotPoint->TransformPoint(offset),
                      _stockpilerDefinition->JumpHeight(), 1, _stockpilerDefinition->JumpDuration());
}

void PickableTransformerStockpiler::OnUpdate() {
    if (CanWork()) ModifyItem();
}

bool PickableTransformerStockpiler::CanWork() {
    if (!_usable) return false;
    if (_modifiedStockpilePoint) return true;
    // The feeding zone gives the output pile its place; without one nothing can be made.
    if (!_reportedNoStockpilePoint)
        Log::Error("PickableTransformerStockpiler has no output stockpile point (no feeding zone).", this);
    _reportedNoStockpilePoint = true;
    return false;
}

void PickableTransformerStockpiler::ModifyItem() {
    // Idle without input: the timer keeps its value.
    if (_unmodifiedPickables.Empty()) return;
    // Compared before this frame's time is added: the item is turned on the first frame that starts
    // with the threshold reached.
    if (_currentModifiedItemTimer < Threshold()) {
        _currentModifiedItemTimer += Time::DeltaTime();
        return;
    }
    PickablePool* pool = _stockpilerDefinition->Ruleset()->Output()->Pool();
    Pickable* made = pool->TakeFromPool();
    if (!made) return;  // the pool has said why
    Pickable* consumed = _unmodifiedPickables.Pop();
    if (!consumed) {
        made->ReleaseToPool();
        return;
    }
    Transform* point = _modifiedStockpilePoint.get();
    Transform* t = made->transform();
    // The pile belongs to the building, wherever the item was left when it went back to its pool.
    t->SetParent(nullptr, true);
    t->SetPositionAndRotation(consumed->transform()->Position(), point->Rotation());
    TweenHelper::DisappearSlowlyToPool(consumed);
    JumpOrganized(made, point, _modifiedPickables.Count());
    _modifiedPickables.Push(made);
    _currentModifiedItemTimer = 0.f;
}

void PickableTransformerStockpiler::OnDestroy() {
    // Items belong to their pools: none is left lying about with nobody to hand it out.
    _unmodifiedPickables.ReleaseAll();
    _modifiedPickables.ReleaseAll();
}

}  // namespace qv
