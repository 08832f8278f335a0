#pragma once
#include <cstdint>

union SDL_Event;

namespace qv {
class RealtimeInput;
enum class Key : uint8_t;
}  // namespace qv

namespace qv::render {

class Window;

// Turns SDL's mouse, touch, key and text events into the engine's input queue. The left mouse button
// and the first finger down are the primary pointer; positions become drawable pixels from the
// bottom-left corner, so high-DPI windows and the UI model agree.
class SdlInput {
  public:
    // True when the event was input (and was queued).
    bool Handle(const SDL_Event& event, const Window& window, RealtimeInput& input);
    static Key MapKey(int sdlKeycode);

  private:
    int64_t _finger = -1;  // the touch that acts as the pointer, -1 while no finger is down
};

}  // namespace qv::render
