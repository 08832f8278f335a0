#pragma once
#include "engine/core/DefinitionAsset.h"
#include "engine/core/Event.h"
#include "engine/core/MathUtil.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

// The shared line between the on-screen joystick and whoever steers with it; the joystick never talks
// to the character directly. Asset menu: "QuorviaEngine/Actors/InputChannel".
class InputChannel : public DefinitionAsset {
  public:
    // Every frame while a touch is held (with at least one axis enabled), and (0, 0) on release; each
    // component lies in [-1, 1].
    Event<Vec2> JoystickUpdate;
    Event<> PointerDown;
    Event<> PointerUp;
    // A touch of at most 0.2 seconds ended.
    Event<> Tap;
    // A request to show (true) or hide (false) the joystick.
    Event<bool> SetActiveInput;

    void OnJoystickUpdated(Vec2 value) { JoystickUpdate.Raise(value); }
    void OnPointerDown() { PointerDown.Raise(); }
    void OnPointerUp() { PointerUp.Raise(); }
    void OnTap() { Tap.Raise(); }
    void OnSetActiveInput(bool activeness) { SetActiveInput.Raise(activeness); }
};

}  // namespace qv
