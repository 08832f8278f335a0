#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

// On the battle's camera: frames the front, where the castle's units meet the raiders, and follows it
// up and down the field. The front lies between the raider nearest the house and the castle's unit
// furthest out; with one side only on the field it is that side, with neither _rest. The camera keeps
// its rotation and stands at _offset from the front, eased over _smoothTime seconds.
class FrontCamera : public Component {
  public:
    const char* TypeName() const override { return "FrontCamera"; }

    // The point the camera frames now (before easing).
    Vec3 Front() const;

    void OnStart() override;
    void OnLateUpdate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<FrontCamera>& b);

    Vec3 _offset{0.f, 16.f, -13.f};
    Vec3 _rest{0.f, 0.f, -6.f};
    // The front is kept within these depths (z) of the field.
    float _nearZ = -9.f;
    float _farZ = 12.f;
    float _smoothTime = 0.6f;
};

}  // namespace qv
