#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "gameplay/interactables/IInventoryCollector.h"
#include "gameplay/interactables/IPickableProvider.h"
#include "gameplay/processors/transformers/PickablePile.h"

namespace qv {

class MultipleConditionDefinition;
class MultipleConditionRuleset;
template <class T>
class TypeBuilder;

// A building that needs a set number of items of several kinds before it makes a batch. Inputs jump
// into it and vanish, counted the moment they are handed over; the call that hands over the last one
// needed makes the whole batch at once, piles it on the feeding zone (without limit) and starts
// counting again. Its collecting zone is only offered the kinds still needed. Nothing of it is saved;
// when it is destroyed, the items still on its pile go back to their pools.
class PickableTransformerMultipleCondition : public Component,
                                             public IInventoryCollector,
                                             public IPickableProvider {
  public:
    const char* TypeName() const override { return "PickableTransformerMultipleCondition"; }

    // Every input item received: its kind and how many of that kind are still needed afterwards.
    Event<PickableDefinition*, int32_t> Collected;
    // A batch has been made and the needs are full again.
    Event<> Produced;

    MultipleConditionDefinition* Definition() const { return _multipleConditionDefinition; }
    // Configuration: before the component is created.
    void SetDefinition(MultipleConditionDefinition* definition) { _multipleConditionDefinition = definition; }
    // Null without a definition.
    MultipleConditionRuleset* Ruleset() const;

    // Input side: the kinds still needed, in the ruleset's order.
    float CollectingFromInventoryInterval() const override;
    int GetRequiredPickableDefinition(std::span<PickableDefinition*> results) override;
    void CollectFromInventory(Pickable* pickable) override;
    // Makes a batch if nothing more is needed.
    void ProduceOutput();
    // Still needed of the kind before the next batch (below 1 when satisfied); 0 for a kind the
    // building does not take.
    int32_t RemainingNeed(const PickableDefinition* kind) const;

    // Output side: the batch's kind, newest first, piled on the feeding zone through its full transform.
    PickableDefinition* ProductType() const override;
    float InventoryFeedingInterval() const override;
    void SetStockpilePoint(Transform* stockpilePoint) override {
        _modifiedStockpilePoint.Reset(stockpilePoint);
    }
    Transform* ModifiedStockpilePoint() const { return _modifiedStockpilePoint.get(); }
    Pickable* GetProduct() override { return _spawnedPickables.Pop(); }
    const PickablePile& SpawnedPickables() const { return _spawnedPickables; }

    // Sends an output item to slot index of the pile at pivotPoint.
    void JumpOrganized(Pickable* pickableItem, Transform* pivotPoint, int index);

    void OnCreate() override;
    void OnDestroy() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<PickableTransformerMultipleCondition>& b);
    struct Need {
        PickableDefinition* kind;
        int32_t count;
        int32_t remaining;
    };
    Need* NeedOf(const PickableDefinition* kind);
    bool HasOutputPlace();
    void ResetNeeds();

    MultipleConditionDefinition* _multipleConditionDefinition = nullptr;
    Ref<Transform> _modifiedStockpilePoint;
    // In the order of the ruleset's inputs; entries are never removed.
    std::vector<Need> _neededResources;
    PickablePile _spawnedPickables;
    bool _usable = false;
    bool _reportedNoStockpilePoint = false;
};

}  // namespace qv
