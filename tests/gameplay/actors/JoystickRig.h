/*
 * Builds a joystick in an engine of its own, feeds it scripted pointer input and records what it
 * publishes on its channel. Press, Drag and Release each stamp an event with the script's current
 * time and run one frame, so a test reads as a plain sequence of gestures followed by checks. The
 * constructor wires everything below an inactive canvas and activates it last.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "gameplay/actors/InputChannel.h"
#include "gameplay/actors/UIJoystick.h"

namespace qv::test {

// The settings a test may vary; the rig's constructor copies them to the joystick and its
// background group.
struct JoystickOptions {
    float maxRange = 50.f;
    bool horizontal = true;
    bool vertical = true;
    bool dynamicCentre = false;
    float initialOpacity = 0.8f;
};

// A joystick on a 1280 x 720 screen canvas, fed by a script one pointer change per frame, with a
// recorder of everything it publishes.
class JoystickRig {
  public:
    using Options = JoystickOptions;

    explicit JoystickRig(Options o = {}, float dt = 1.f / 60.f) : _dt(dt) {
        _engine.Scenes().CreateScene("Test");
        auto owned = std::make_unique<ScriptedInput>();
        // The raw pointer is taken before ownership moves to the input state. It stays valid as
        // long as this source remains installed.
        _script = owned.get();
        _engine.Service<InputState>().SetSource(std::move(owned));
        channel = Assets::Create<InputChannel>();
        // Recording starts before the joystick exists, so even an event raised while it wakes
        // would be noted.
        Record();

        // The canvas stays inactive until the end, and the background is put below it before it
        // gets components. The joystick therefore wakes with its background, channel and limits
        // already set.
        GameObject* canvas = GameObject::CreateInactive("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* bg = GameObject::Create("Background");
        bg->transform()->SetParent(canvas->transform(), false);
        bg->AddComponent<RectTransform>()->SetSizeDelta(Vec2(160.f));
        group = bg->AddComponent<CanvasGroup>();
        group->SetAlpha(o.initialOpacity);
        bg->AddComponent<UIImage>();
        joystick = bg->AddComponent<UIJoystick>();
        // The same group that holds the initial opacity is handed to the joystick as its
        // background.
        joystick->SetBackground(group);
        joystick->SetInputChannel(channel);
        joystick->SetMaxRange(o.maxRange);
        joystick->SetHorizontalAxisEnabled(o.horizontal);
        joystick->SetVerticalAxisEnabled(o.vertical);
        joystick->SetIsCenterDynamic(o.dynamicCentre);
        knob = GameObject::Create("Knob");
        knob->transform()->SetParent(bg->transform(), false);
        knob->AddComponent<RectTransform>()->SetSizeDelta(Vec2(70.f));
        knob->AddComponent<UIImage>();
        canvas->SetActive(true);
        // One frame runs before the test's first input, so the rig starts from a settled state.
        Frame();
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) _engine.Frame(_dt);
    }
    // Each applies in the next frame, which it runs.
    void Press(Vec2 p) {
        // An event stamped with the elapsed time is already due, so the frame that follows picks
        // it up.
        _script->Press(_script->Elapsed(), p);
        Frame();
    }
    void Drag(Vec2 p) {
        _script->DragTo(_script->Elapsed(), p);
        Frame();
    }
    void Release() {
        _script->Release(_script->Elapsed());
        Frame();
    }

    // The depth is dropped; the result is where the knob is now, including any shift of the
    // background it hangs from.
    Vec2 KnobPosition() const { return Vec2(knob->transform()->Position()); }
    Vec2 BackgroundCentre() const { return Vec2(joystick->transform()->Position()); }

    // "down", "update", "up", "tap" in the order raised; updates also land in `updates`.
    std::vector<std::string> events;
    // Holds the values in the order they came, one for each "update" entry in events.
    std::vector<Vec2> updates;
    InputChannel* channel = nullptr;
    CanvasGroup* group = nullptr;
    UIJoystick* joystick = nullptr;
    GameObject* knob = nullptr;

  private:
    void Record() {
        // The listeners capture this, so a rig must stay at the address where it was built and
        // cannot be copied or moved.
        channel->PointerDown.Subscribe([this] { events.push_back("down"); });
        channel->PointerUp.Subscribe([this] { events.push_back("up"); });
        channel->Tap.Subscribe([this] { events.push_back("tap"); });
        channel->JoystickUpdate.Subscribe([this](Vec2 v) {
            events.push_back("update");
            updates.push_back(v);
        });
    }

    // Declared after the recording vectors and so destroyed before them: an event raised while the
    // engine shuts down still finds them alive.
    Engine _engine;
    // Not owned; the engine's input state holds the script.
    ScriptedInput* _script = nullptr;
    float _dt;
};

}  // namespace qv::test
