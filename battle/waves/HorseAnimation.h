#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class Animator;

// Keeps a mount's "speed" in step with its rider's. The mount's animator is the one on this object.
class HorseAnimation : public Component {
  public:
    const char* TypeName() const override { return "HorseAnimation"; }

    Ref<Animator> rider_animator;
    Ref<Animator> horse_animator;

    void OnCreate() override;
    void OnUpdate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<HorseAnimation>& b);
};

}  // namespace qv
