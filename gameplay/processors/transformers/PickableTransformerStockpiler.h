#pragma once
#include <cstdint>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "gameplay/interactables/IInventoryCollector.h"
#include "gameplay/interactables/IPickableProvider.h"
#include "gameplay/processors/IUpgradable.h"
#include "gameplay/processors/transformers/PickablePile.h"

namespace qv {

class StockpilerDefinition;
template <class T>
class TypeBuilder;

// A building that turns items of one kind into items of another, one at a time. Its collecting zone
// piles the input at the input point, up to the layout's capacity; once per modifying duration the
// newest input item shrinks away and an output item jumps from where it stood onto the output pile on
// the feeding zone, which has no limit. Each upgrade shortens the duration to
// ModifyingDurationPerItem / (upgrades + 1). Nothing of it is saved; when it is destroyed, the items
// still on its piles go back to their pools.
class PickableTransformerStockpiler : public Component,
                                      public IInventoryCollector,
                                      public IPickableProvider,
                                      public IUpgradable {
  public:
    const char* TypeName() const override { return "PickableTransformerStockpiler"; }

    StockpilerDefinition* Definition() const { return _stockpilerDefinition; }
    // Configuration: before the component is created.
    void SetDefinition(StockpilerDefinition* definition) { _stockpilerDefinition = definition; }
    void SetUnmodifiedStockpilePoint(Transform* point) { _unmodifiedStockpilePoint.Reset(point); }
    Transform* UnmodifiedStockpilePoint() const { return _unmodifiedStockpilePoint.get(); }

    // Input side: the ruleset's input kind while the input pile has room.
    float CollectingFromInventoryInterval() const override;
    int GetRequiredPickableDefinition(std::span<PickableDefinition*> results) override;
    void CollectFromInventory(Pickable* pickable) override;
    bool IsUnmodifiedItemCapacityFull() const;

    // Output side: the ruleset's output kind, newest first. The pile stands on the feeding zone and
    // takes its full transform (a scaled zone spreads it).
    PickableDefinition* ProductType() const override;
    float InventoryFeedingInterval() const override;
    void SetStockpilePoint(Transform* stockpilePoint) override {
        _modifiedStockpilePoint.Reset(stockpilePoint);
    }
    Transform* ModifiedStockpilePoint() const { return _modifiedStockpilePoint.get(); }
    Pickable* GetProduct() override { return _modifiedPickables.Pop(); }

    void Upgrade() override { ++_workSpeedMultiplier; }
    int32_t WorkSpeedMultiplier() const { return _workSpeedMultiplier; }
    float CurrentTimer() const { return _currentModifiedItemTimer; }
    // Seconds per item after the upgrades.
    float Threshold() const;

    const PickablePile& UnmodifiedPickables() const { return _unmodifiedPickables; }
    const PickablePile& ModifiedPickables() const { return _modifiedPickables; }

    // Moves an item into slot index of the pile at pivotPoint (offset through its full transform).
    void JumpOrganized(Pickable* pickableItem, Transform* pivotPoint, int index);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<PickableTransformerStockpiler>& b);
    bool CanWork();
    void ModifyItem();

    StockpilerDefinition* _stockpilerDefinition = nullptr;
    Ref<Transform> _unmodifiedStockpilePoint;
    PickablePile _unmodifiedPickables;
    PickablePile _modifiedPickables;
    Ref<Transform> _modifiedStockpilePoint;
    float _currentModifiedItemTimer = 0.f;
    int32_t _workSpeedMultiplier = 0;
    bool _usable = false;
    bool _reportedNoStockpilePoint = false;
};

}  // namespace qv
