/*
 * Keeps a building's rows of numbers in step with what it still needs. OnCreate finds the
 * building, pairs each input row with the ruleset entry at the same index and writes the full
 * counts; the other methods then look rows up in that pairing. OnEnable subscribes to the
 * building's events and refreshes the counts, and OnDisable unsubscribes. OnCreate has to come
 * before OnEnable, which does nothing until the building is noted and the pairing filled.
 */
#include "gameplay/monitors/MultipleConditionMonitor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "gameplay/economy/DecimalText.h"
#include "gameplay/monitors/ConditionMonitorEntity.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "gameplay/processors/transformers/MultipleConditionRuleset.h"
#include "gameplay/processors/transformers/PickableTransformerMultipleCondition.h"

namespace qv {
namespace {

// Returns a reference, so the empty string is static and outlives the call. Initialize clears the
// icon for an empty path, which covers both a null kind and one without a sprite.
const std::string& SpriteOf(const PickableDefinition* kind) {
    static const std::string none;
    return kind && kind->HasSprite() ? kind->Sprite() : none;
}

}  // namespace

void MultipleConditionMonitor::Reflect(TypeBuilder<MultipleConditionMonitor>& b) {
    b.Field("_pickableTransformerMultipleCondition",
            &MultipleConditionMonitor::_pickableTransformerMultipleCondition);
    b.Field("_inputs", &MultipleConditionMonitor::_inputs);
    b.Field("_output", &MultipleConditionMonitor::_output);
}

void MultipleConditionMonitor::OnCreate() {
    PickableTransformerMultipleCondition* building = _pickableTransformerMultipleCondition;
    if (!building) building = gameObject()->GetComponentInParent<PickableTransformerMultipleCondition>();
    if (!building) {
        Log::Error("MultipleConditionMonitor has no PickableTransformerMultipleCondition to show.", this);
        return;
    }
    // Noted before the ruleset checks, so Transformer() answers even when no counts can be shown.
    _transformer.Reset(building);
    const MultipleConditionRuleset* ruleset = building->Ruleset();
    // A building without a usable ruleset has said so itself; there is nothing to count.
    if (!ruleset || ruleset->Problem()) return;
    // Reserving adds no elements, so ShowsCounts() stays false if the sizes below differ.
    _pickableMonitors.reserve(ruleset->Inputs.size());
    if (_inputs.size() != ruleset->Inputs.size()) {
        Log::Warning(kNotEnoughTextFields, gameObject());
        // No row stands for a kind, so none may show a count that could be taken for one.
        BlankRows();
        return;
    }
    for (size_t i = 0; i < _inputs.size(); ++i) {
        const PickableDefinitionCountPair& pair = ruleset->Inputs[i];
        // Paired even if the row reference is null; such a row is skipped wherever text is
        // written, and the others still work.
        _pickableMonitors.emplace_back(pair.PickableDefinition, _inputs[i]);
        if (ConditionMonitorEntity* row = _inputs[i].get())
            row->Initialize(SpriteOf(pair.PickableDefinition), DecimalText(pair.Count));
    }
    // Neither the event handlers nor ShowNeeds touch this row: the yield of a batch stays as set
    // here.
    if (ConditionMonitorEntity* row = _output.get())
        row->Initialize(SpriteOf(ruleset->Output.PickableDefinition), DecimalText(ruleset->Output.Count));
}

void MultipleConditionMonitor::OnEnable() {
    PickableTransformerMultipleCondition* building = _transformer.get();
    // After a size mismatch the pairing is empty, so nothing is subscribed and no event can fill
    // the blanked rows.
    if (!building || !ShowsCounts()) return;
    building->Collected.Subscribe<&MultipleConditionMonitor::PickableTransformerMultipleConditionCollected>(
        this);
    building->Produced.Subscribe<&MultipleConditionMonitor::PickableTransformerMultipleConditionProduced>(
        this);
    // What was delivered while the monitor was off must not leave a stale count standing.
    ShowNeeds();
}

void MultipleConditionMonitor::OnDisable() {
    PickableTransformerMultipleCondition* building = _transformer.get();
    if (!building) return;
    building->Collected.Unsubscribe<&MultipleConditionMonitor::PickableTransformerMultipleConditionCollected>(
        this);
    building->Produced.Unsubscribe<&MultipleConditionMonitor::PickableTransformerMultipleConditionProduced>(
        this);
}

// Kinds are compared by pointer and the first match wins. Null means that no row stands for the
// kind, and callers skip it.
ConditionMonitorEntity* MultipleConditionMonitor::RowOf(const PickableDefinition* kind) const {
    for (const auto& [k, row] : _pickableMonitors)
        if (k == kind) return row.get();
    return nullptr;
}

void MultipleConditionMonitor::PickableTransformerMultipleConditionCollected(PickableDefinition* arg1,
                                                                             int32_t arg2) {
    // Shows arg2 as it comes, with no subtraction here: 3 is shown as 3, whatever the row said
    // before.
    if (ConditionMonitorEntity* row = RowOf(arg1)) row->SetText(DecimalText(arg2));
}

// Puts the rows back to the ruleset's full counts: a row that had come down to 0 for a Count of 5
// shows 5 again.
void MultipleConditionMonitor::PickableTransformerMultipleConditionProduced() {
    const PickableTransformerMultipleCondition* building = _transformer.get();
    const MultipleConditionRuleset* ruleset = building ? building->Ruleset() : nullptr;
    if (!ruleset) return;
    for (const PickableDefinitionCountPair& pair : ruleset->Inputs)
        if (ConditionMonitorEntity* row = RowOf(pair.PickableDefinition))
            row->SetText(DecimalText(pair.Count));
}

void MultipleConditionMonitor::ShowNeeds() {
    const PickableTransformerMultipleCondition* building = _transformer.get();
    // A building not yet created still needs everything, as the rows already say.
    if (!building || !building->Created()) return;
    // Asks the building for each need, since events raised while the monitor was unsubscribed
    // never reached it.
    for (const auto& [kind, row] : _pickableMonitors)
        if (ConditionMonitorEntity* r = row.get()) r->SetText(DecimalText(building->RemainingNeed(kind)));
}

void MultipleConditionMonitor::BlankRows() {
    // Goes over _inputs because the pairing is still empty when OnCreate calls this.
    for (const Ref<ConditionMonitorEntity>& row : _inputs)
        if (ConditionMonitorEntity* r = row.get()) r->SetText("");
    if (ConditionMonitorEntity* r = _output.get()) r->SetText("");
}

}  // namespace qv
