#pragma once
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/InputSource.h"

namespace qv {

// The window's input: events pushed on the main thread as they arrive, applied at the next frame's
// input phase. Not thread-safe. A release that follows a press in the same frame waits one frame, so
// every press is held for at least one frame (see InputState::FeedAll).
class RealtimeInput final : public InputSource {
  public:
    void PushPointer(PointerAction action, float x, float y);
    void PushKey(Key key, bool down);
    void PushText(std::string_view utf8);
    void Clear() { _queue.clear(); }
    size_t Pending() const { return _queue.size(); }

    void Pump(InputState& state) override;

  private:
    std::vector<InputEvent> _queue;
};

}  // namespace qv
