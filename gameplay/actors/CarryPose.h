#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class Animator;
class InventoryManager;

// Tells the animator whether its actor carries a pile on its back (a bool parameter, "Carry" by
// default), so that the arms come up to the load's straps while there is one.
class CarryPose : public Component {
  public:
    const char* TypeName() const override { return "CarryPose"; }
    static void Reflect(TypeBuilder<CarryPose>& b);

    void OnCreate() override;
    void OnUpdate() override;

  private:
    Ref<InventoryManager> _inventoryManager;
    Ref<Animator> _animator;
    std::string _parameter = "Carry";
    int _shown = -1;  // what the animator was told last: -1 nothing yet
};

}  // namespace qv
