#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

// On a button: hides _panel when clicked (the tutorial panel's close control).
class ClosePanelButton : public Component {
  public:
    const char* TypeName() const override { return "ClosePanelButton"; }
    void Close();
    void OnCreate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<ClosePanelButton>& b);

    Ref<GameObject> _panel;
};

}  // namespace qv
