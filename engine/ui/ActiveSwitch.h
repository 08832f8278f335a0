#pragma once
#include "engine/core/Component.h"

namespace qv {

template <class T>
class TypeBuilder;

// Shows and hides its own object, for buttons bound to open and close a panel
// ("method": "Show" / "Hide" / "Toggle" with this component's object as the target). Works while its
// object is hidden, which is when a panel is opened.
class ActiveSwitch final : public Component {
  public:
    const char* TypeName() const override { return "ActiveSwitch"; }
    static void Reflect(TypeBuilder<ActiveSwitch>& b);
    void Show();
    void Hide();
    void Toggle();
};

}  // namespace qv
