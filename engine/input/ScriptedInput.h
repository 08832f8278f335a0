#pragma once
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/InputSource.h"

namespace qv {

// Replays timed pointer and key events for tests, tools and `--input-script` runs. Times are seconds of
// unscaled time after the script became the current source; an event is applied in the first frame
// whose time has reached it. Events with equal times keep the order in which they were added.
class ScriptedInput final : public InputSource {
  public:
    void Press(double t, Vec2 position);
    void DragTo(double t, Vec2 position);
    // Releases the pointer where it last was.
    void Release(double t);
    // A key pressed at t and released in the following frame, or after `hold` seconds.
    void Tap(double t, Key key, double hold = 0);
    void KeyDown(double t, Key key);
    void KeyUp(double t, Key key);
    void Text(double t, std::string_view utf8);
    void Add(double t, InputEvent event);
    // Adds the events of another script that it has not applied yet.
    void Append(const ScriptedInput& other);

    size_t EventCount() const { return _events.size(); }
    // Events whose time has come (some may still wait for a frame of their own).
    size_t Applied() const { return _next; }
    bool Finished() const { return _next >= _events.size() && _due.empty(); }
    double Duration() const { return _events.empty() ? 0 : _events.back().t; }
    // Seconds since the script was attached.
    double Elapsed() const;

    void OnAttached(double unscaledNow) override;
    void Pump(InputState& state) override;

  private:
    struct Timed {
        double t;
        InputEvent event;
        bool atLastPosition = false;  // a release where the pointer was last put
    };
    void Insert(Timed timed);
    std::vector<Timed> _events;
    std::vector<InputEvent> _due;  // reached but held back to a later frame
    size_t _next = 0;
    double _start = 0;
    bool _attached = false;
    bool _endReported = false;
    Vec2 _lastPosition{0.f};
};

}  // namespace qv
