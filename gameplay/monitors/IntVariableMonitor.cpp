#include "gameplay/monitors/IntVariableMonitor.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UIText.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/economy/DecimalText.h"

namespace qv {

void IntVariableMonitor::Reflect(TypeBuilder<IntVariableMonitor>& b) {
    b.Field("_monitorVariable", &IntVariableMonitor::_monitorVariable);
    b.Field("_monitorText", &IntVariableMonitor::_monitorText);
    b.Method<&IntVariableMonitor::SetText>("SetText");
}

void IntVariableMonitor::OnCreate() {
    if (!_monitorVariable) Log::Error("IntVariableMonitor has no _monitorVariable to show.", this);
    if (!_monitorText) Log::Error("IntVariableMonitor has no _monitorText to show it in.", this);
}

void IntVariableMonitor::OnEnable() {
    if (!_monitorVariable) return;
    _monitorVariable->ValueChanged.Subscribe<&IntVariableMonitor::SetText>(this);
    // Shown at every enable, not only on the first frame: a balance that changed while the counter was
    // off would otherwise stay wrong on screen until its next change.
    SetText(_monitorVariable->RuntimeValue());
}

void IntVariableMonitor::OnDisable() {
    if (_monitorVariable) _monitorVariable->ValueChanged.Unsubscribe<&IntVariableMonitor::SetText>(this);
}

void IntVariableMonitor::OnStart() {
    if (_monitorVariable) SetText(_monitorVariable->RuntimeValue());
}

void IntVariableMonitor::SetText(int32_t obj) {
    if (_monitorText) _monitorText->SetText(DecimalText(obj));
}

}  // namespace qv
