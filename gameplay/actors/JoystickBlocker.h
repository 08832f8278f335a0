#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class InputChannel;

// Put on a modal panel: while its object shows, the joystick is hidden through the input channel and the
// character stops, so touches on the panel do not steer. The joystick comes back when the last blocker
// on the channel hides.
class JoystickBlocker final : public Component {
  public:
    const char* TypeName() const override { return "JoystickBlocker"; }

    InputChannel* GetInputChannel() const { return _inputChannel; }
    void SetInputChannel(InputChannel* channel) { _inputChannel = channel; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<JoystickBlocker>& b);

    InputChannel* _inputChannel = nullptr;
    bool _blocking = false;
};

}  // namespace qv
