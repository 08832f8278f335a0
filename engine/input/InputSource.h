#pragma once

namespace qv {

class InputState;

// Where the input of a frame comes from: the window's event queue or a script.
class InputSource {
  public:
    virtual ~InputSource() = default;
    // Called when the source becomes the state's current source, with the unscaled time of that moment.
    virtual void OnAttached(double /*unscaledNow*/) {}
    // Feeds what happened since the last frame into the state (InputState::Feed), in order.
    virtual void Pump(InputState& state) = 0;
};

}  // namespace qv
