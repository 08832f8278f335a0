/*
 * Queues window events until the input phase, when Pump passes the queue to InputState::FeedAll,
 * which leaves in it the events that must wait for a later frame.
 */
#include "engine/input/RealtimeInput.h"

#include "engine/input/InputState.h"

namespace qv {

void RealtimeInput::PushPointer(PointerAction action, float x, float y) {
    _queue.push_back(InputEvent::Pointer(action, Vec2(x, y)));
}

void RealtimeInput::PushKey(Key key, bool down) {
    if (key != Key::None) _queue.push_back(InputEvent::KeyChange(key, down));
}

void RealtimeInput::PushText(std::string_view utf8) {
    if (!utf8.empty()) _queue.push_back(InputEvent::Text(std::string(utf8)));
}

void RealtimeInput::Pump(InputState& state) {
    state.FeedAll(_queue);
}

}  // namespace qv
