#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {

class ConditionMonitorEntity;
class PickableDefinition;
class PickableTransformerMultipleCondition;
template <class T>
class TypeBuilder;

// Shows beside a multiple-condition building what it still needs of each input kind and how many
// items a batch yields: one row (icon and count) per input pair, in the ruleset's order, and one for
// the output. With fewer or more input rows than pairs it warns once and shows no counts at all; it
// then leaves its rows blank whatever the building does later. While enabled it follows the
// building's events, and it shows the current needs again whenever it is enabled.
class MultipleConditionMonitor : public Component {
  public:
    static constexpr const char* kNotEnoughTextFields =
        "Not enough text fields to monitor! Add new text fields so monitor can show them";

    const char* TypeName() const override { return "MultipleConditionMonitor"; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void PickableTransformerMultipleConditionCollected(PickableDefinition* arg1, int32_t arg2);
    void PickableTransformerMultipleConditionProduced();

    // Configuration: before the component is created. Left empty, the building on this object or the
    // nearest parent is shown.
    void SetTransformer(PickableTransformerMultipleCondition* t) {
        _pickableTransformerMultipleCondition = t;
    }
    void SetInputs(std::vector<Ref<ConditionMonitorEntity>> inputs) { _inputs = std::move(inputs); }
    void SetOutput(ConditionMonitorEntity* output) { _output.Reset(output); }
    PickableTransformerMultipleCondition* Transformer() const { return _transformer.get(); }
    // Whether the rows were set up (false after the warning or without a building).
    bool ShowsCounts() const { return !_pickableMonitors.empty(); }

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<MultipleConditionMonitor>& b);
    ConditionMonitorEntity* RowOf(const PickableDefinition* kind) const;
    void ShowNeeds();
    void BlankRows();

    PickableTransformerMultipleCondition* _pickableTransformerMultipleCondition = nullptr;
    std::vector<Ref<ConditionMonitorEntity>> _inputs;
    Ref<ConditionMonitorEntity> _output;
    std::vector<std::pair<PickableDefinition*, Ref<ConditionMonitorEntity>>> _pickableMonitors;
    Ref<PickableTransformerMultipleCondition> _transformer;
};

}  // namespace qv
