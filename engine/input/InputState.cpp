/*
 * Builds the per-frame picture of pointer, keys and typed text. In the input phase OnPhase clears
 * the previous frame's edges, then the active source pumps its events in through Feed or FeedAll.
 * Held flags and the pointer position carry over between frames, while down and up flags, text and
 * edit steps last one frame. The changed flags limit the pointer and each key to one transition a
 * frame; events refused for that reason stay in the caller's queue.
 */
#include "engine/input/InputState.h"

#include "engine/core/Time.h"
#include "engine/input/InputSource.h"

namespace qv {

InputState::InputState() {
    _editSteps.reserve(16);
}

InputState::~InputState() = default;

void InputState::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    BeginFrame();
    if (_source) {
        _realtime.Clear();  // a replay owns the input; the window's events would fight it
        _source->Pump(*this);
    } else {
        _realtime.Pump(*this);
    }
}

// Destroys the previous source; the returned pointer is non-owning, and null when the window's
// queue takes over.
InputSource* InputState::SetSource(std::unique_ptr<InputSource> source) {
    _source = std::move(source);
    if (_source) _source->OnAttached(Time::UnscaledNow());
    return _source.get();
}

void InputState::BeginFrame() {
    _pointerDown = _pointerUp = _pointerChanged = false;
    _keysDown.reset();
    _keysUp.reset();
    _keysChanged.reset();
    _text.clear();
    _editSteps.clear();
}

bool InputState::Feed(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Pointer:
            if (e.pointer == PointerAction::Move) {
                _pointerPosition = e.position;
                return true;
            }
            if ((e.pointer == PointerAction::Down) == _pointerHeld) {
                _pointerPosition = e.position;  // a press while held, or a release while up: a move
                return true;
            }
            // Refuses before touching any field, since the same event will be fed again next
            // frame.
            if (_pointerChanged) return false;
            _pointerChanged = true;
            _pointerPosition = e.position;
            _pointerHeld = e.pointer == PointerAction::Down;
            (_pointerHeld ? _pointerDown : _pointerUp) = true;
            return true;
        case InputEvent::Kind::Key: {
            const size_t k = Index(e.key);
            if (e.key == Key::None || k >= static_cast<size_t>(kKeyCount)) return true;
            if (_keysHeld.test(k) == e.down) return true;  // repeats and stray releases change nothing
            if (_keysChanged.test(k)) return false;
            _keysChanged.set(k);
            _keysHeld.set(k, e.down);
            (e.down ? _keysDown : _keysUp).set(k);
            if (e.down) _editSteps.push_back({e.key, 0, 0});
            return true;
        }
        case InputEvent::Kind::Text: {
            const auto begin = static_cast<uint32_t>(_text.size());
            _text += e.text;
            // Steps store offsets, as pointers into _text would break when it grows: "ab" then "c"
            // gives 0 to 2 and 2 to 3.
            _editSteps.push_back({Key::None, begin, static_cast<uint32_t>(_text.size())});
            return true;
        }
    }
    return true;
}

void InputState::FeedAll(std::vector<InputEvent>& events) {
    std::bitset<kKeyCount + 1> held;  // bit 0: the pointer; 1 + key: that key
    bool holdAll = false;
    size_t kept = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        InputEvent& e = events[i];
        const size_t channel = e.kind == InputEvent::Kind::Pointer ? 0 : 1 + Index(e.key);
        const bool own = e.kind != InputEvent::Kind::Text && channel < held.size();
        // Feed runs last, so an event that must wait behind an earlier one leaves the state
        // untouched.
        const bool wait = holdAll || (own && held.test(channel)) || !Feed(e);
        if (!wait) continue;
        // From idle, press A, release A, press B applies both presses and keeps A's release. With
        // a second press of A before B, that press sets holdAll and B waits too.
        const bool release = e.kind == InputEvent::Kind::Pointer ? e.pointer == PointerAction::Up
                                                                 : e.kind == InputEvent::Kind::Key && !e.down;
        if (release && own) {
            held.set(channel);
        } else {
            holdAll = true;
        }
        if (kept != i) events[kept] = std::move(e);
        ++kept;
    }
    events.resize(kept);
}

void InputState::SetPointerFrame(bool down, bool held, bool up, Vec2 position) {
    _pointerDown = down;
    _pointerHeld = held;
    _pointerUp = up;
    _pointerPosition = position;
}

void InputState::SetKeyFrame(Key key, bool down, bool held, bool up) {
    const size_t k = Index(key);
    if (key == Key::None || k >= static_cast<size_t>(kKeyCount)) return;
    _keysDown.set(k, down);
    _keysHeld.set(k, held);
    _keysUp.set(k, up);
    if (down) _editSteps.push_back({key, 0, 0});
}

// Replacing the text makes old offsets meaningless, so every earlier step is dropped; key steps
// must be set after the text.
void InputState::SetTextFrame(std::string_view utf8) {
    _text.assign(utf8);
    _editSteps.clear();
    if (!utf8.empty()) _editSteps.push_back({Key::None, 0, static_cast<uint32_t>(_text.size())});
}

}  // namespace qv
