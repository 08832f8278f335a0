#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace qv {

class IntVariable;
class UIText;
template <class T>
class TypeBuilder;

// Shows a persistent integer in a screen text and follows its changes while enabled.
class IntVariableMonitor : public Component {
  public:
    const char* TypeName() const override { return "IntVariableMonitor"; }

    void OnCreate() override;
    // Subscribes and shows the current value: a change made while the monitor was off is not left
    // standing on screen.
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

    void SetText(int32_t obj);

    IntVariable* MonitorVariable() const { return _monitorVariable; }
    UIText* MonitorText() const { return _monitorText; }
    void SetMonitorVariable(IntVariable* variable) { _monitorVariable = variable; }
    void SetMonitorText(UIText* text) { _monitorText = text; }

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<IntVariableMonitor>& b);

    IntVariable* _monitorVariable = nullptr;
    UIText* _monitorText = nullptr;
};

}  // namespace qv
