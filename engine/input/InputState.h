#pragma once
#include <bitset>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/MathUtil.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"
#include "engine/input/RealtimeInput.h"

namespace qv {

class InputSource;

// What the keyboard, the primary pointer and text entry did this frame. Updated at the start of each
// frame (FramePhase::Input) from the current source: the window's RealtimeInput unless a script is set.
class InputState final : public EngineService {
  public:
    // A key that went down, or text that was typed, in the order it happened this frame.
    struct EditStep {
        Key key = Key::None;  // None: the step is text
        uint32_t textBegin = 0;
        uint32_t textEnd = 0;
    };

    // First of the frame: everything after it sees this frame's input.
    static constexpr ServicePhase kPhases[] = {{FramePhase::Input, 0}};

    InputState();
    ~InputState() override;

    void OnPhase(FramePhase phase) override;

    // The window's queue; always present.
    RealtimeInput& Realtime() { return _realtime; }
    // Replaces the current source (null goes back to the window's queue) and attaches it at once.
    InputSource* SetSource(std::unique_ptr<InputSource> source);
    InputSource* Source() const { return _source ? _source.get() : nullptr; }

    // Applies one event to this frame. False when it must wait for the next frame: the pointer, and each
    // key, changes state at most once per frame, so a press followed by a release is seen as both.
    bool Feed(const InputEvent& event);
    // Feeds a queue in order and leaves in it, in order, what must wait. A release that waits holds back
    // only later events of its own pointer or key; any other event that waits holds back all after it.
    void FeedAll(std::vector<InputEvent>& events);

    bool PointerDown() const { return _pointerDown; }
    bool PointerHeld() const { return _pointerHeld; }
    bool PointerUp() const { return _pointerUp; }
    Vec2 PointerPosition() const { return _pointerPosition; }
    bool KeyDown(Key key) const { return _keysDown.test(Index(key)); }
    bool KeyHeld(Key key) const { return _keysHeld.test(Index(key)); }
    bool KeyUp(Key key) const { return _keysUp.test(Index(key)); }
    std::string_view TextEntered() const { return _text; }
    const std::vector<EditStep>& EditSteps() const { return _editSteps; }
    std::string_view StepText(const EditStep& step) const {
        return std::string_view(_text).substr(step.textBegin, step.textEnd - step.textBegin);
    }

    // Direct setters for unit tests: they change this frame's state at once; the next input phase
    // starts from the held state they leave.
    void SetPointerFrame(bool down, bool held, bool up, Vec2 position);
    void SetKeyFrame(Key key, bool down, bool held, bool up);
    void SetTextFrame(std::string_view utf8);

  private:
    static size_t Index(Key key) { return static_cast<size_t>(key); }
    void BeginFrame();

    RealtimeInput _realtime;
    std::unique_ptr<InputSource> _source;
    bool _pointerDown = false;
    bool _pointerHeld = false;
    bool _pointerUp = false;
    bool _pointerChanged = false;
    Vec2 _pointerPosition{0.f};
    std::bitset<kKeyCount> _keysDown, _keysHeld, _keysUp, _keysChanged;
    std::string _text;
    std::vector<EditStep> _editSteps;
};

}  // namespace qv
