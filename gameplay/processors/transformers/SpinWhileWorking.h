#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class PickableTransformerStockpiler;

// Turns its object about its local z axis while the transformer works (its work timer runs), and
// winds down when it stops: a mill's sails.
class SpinWhileWorking : public Component {
  public:
    const char* TypeName() const override { return "SpinWhileWorking"; }
    static void Reflect(TypeBuilder<SpinWhileWorking>& b);

    void SetStockpiler(PickableTransformerStockpiler* s) { _stockpiler.Reset(s); }
    float CurrentSpeed() const { return _speed; }

    void OnCreate() override;
    void OnUpdate() override;

  private:
    Ref<PickableTransformerStockpiler> _stockpiler;
    float _degreesPerSecond = 90.f;
    float _speed = 0.f;
    float _lastTimer = 0.f;
};

}  // namespace qv
