#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"

namespace qv {
namespace {
// Frame times are sums of float deltas: a script time of 0.5 must be reached after 30 frames of 1/60.
constexpr double kTimeSlack = 1e-6;
}  // namespace

void ScriptedInput::Add(double t, InputEvent event) {
    Insert(Timed{t, std::move(event)});
}

void ScriptedInput::Append(const ScriptedInput& other) {
    for (size_t i = other._next; i < other._events.size(); ++i) Insert(other._events[i]);
}

void ScriptedInput::Insert(Timed timed) {
    // Equal times keep insertion order: insert after every event at or before t.
    auto at = std::upper_bound(_events.begin() + static_cast<std::ptrdiff_t>(_next), _events.end(), timed.t,
                               [](double value, const Timed& e) { return value < e.t; });
    _events.insert(at, std::move(timed));
}

void ScriptedInput::Press(double t, Vec2 position) {
    Add(t, InputEvent::Pointer(PointerAction::Down, position));
}

void ScriptedInput::DragTo(double t, Vec2 position) {
    Add(t, InputEvent::Pointer(PointerAction::Move, position));
}

void ScriptedInput::Release(double t) {
    // The position is filled in when the event is applied: the pointer may have been dragged since.
    Insert(Timed{t, InputEvent::Pointer(PointerAction::Up, Vec2(0.f)), true});
}

void ScriptedInput::Tap(double t, Key key, double hold) {
    KeyDown(t, key);
    KeyUp(t + std::max(hold, 0.0), key);
}

void ScriptedInput::KeyDown(double t, Key key) {
    Add(t, InputEvent::KeyChange(key, true));
}

void ScriptedInput::KeyUp(double t, Key key) {
    Add(t, InputEvent::KeyChange(key, false));
}

void ScriptedInput::Text(double t, std::string_view utf8) {
    Add(t, InputEvent::Text(std::string(utf8)));
}

void ScriptedInput::OnAttached(double unscaledNow) {
    _start = unscaledNow;
    _attached = true;
}

double ScriptedInput::Elapsed() const {
    return _attached ? Time::UnscaledNow() - _start : 0.0;
}

void ScriptedInput::Pump(InputState& state) {
    if (!_attached) OnAttached(Time::UnscaledNow());
    const double elapsed = Elapsed() + kTimeSlack;
    for (; _next < _events.size() && _events[_next].t <= elapsed; ++_next) {
        Timed& e = _events[_next];
        if (e.event.kind == InputEvent::Kind::Pointer) {
            if (e.atLastPosition) e.event.position = _lastPosition;
            _lastPosition = e.event.position;
        }
        _due.push_back(e.event);
    }
    state.FeedAll(_due);
    if (!_endReported && !_events.empty() && Finished()) {
        // A replay's log says when the replay was over (tests of a running game wait for it).
        _endReported = true;
        char line[96];
        std::snprintf(line, sizeof line, "The input script has played its last entry (t = %.2f s).",
                      _events.back().t);
        Log::Info(line);
    }
}
}  // namespace qv
