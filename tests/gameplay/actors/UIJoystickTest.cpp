/*
 * Plays touches on a UIJoystick and checks what it publishes, where its ring and knob stand and
 * how opaque it is. Most tests go through a JoystickRig, whose Press, Drag and Release move the
 * touch on and whose events and updates lists record what came out, in order. Tests that care only
 * about a later part of a touch clear events first. The last test builds its own engine and
 * scripted input instead, because it needs joysticks with parts left out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "tests/gameplay/actors/JoystickRig.h"

namespace qv {
namespace {

using test::JoystickRig;

// Lies away from the ring's resting centre at (640, 360), so a ring that fails to move to the
// finger is noticed.
constexpr Vec2 kPress{400.f, 300.f};

// Drops an entry only when it equals the one just kept, so the order survives and a later return
// of the same event still shows. For example down, update, update, up, tap, update becomes down,
// update, up, tap, update. An empty list stays empty.
std::vector<std::string> Collapsed(const std::vector<std::string>& events) {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (out.empty() || out.back() != e) out.push_back(e);
    return out;
}

// Compares each component within 1e-4, since the values come out of float arithmetic. A miss is
// reported under the given label and the test goes on.
void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

struct TouchCase {
    const char* name;
    float dt;
    // Counts the frame of the press as well, so the touch lasts heldFrames * dt: 9 frames of 1/60
    // s make 0.15 s.
    int heldFrames;
    bool axes;
    std::vector<std::string> expected;  // consecutive repeats collapsed
};

// The cases close in on the tap limit from both sides: two frames of 0.1 s make exactly 0.2 s and
// still count as a tap, three make 0.3 s and do not. A tap comes after the up and before the
// closing zero, so a listener sees the value return to rest last.
TEST(UIJoystick, ATouchPublishesDownUpdatesUpTapAndAFinalZeroInOrder) {
    const std::vector<TouchCase> cases = {
        {"0.15 s touch", 1.f / 60.f, 9, true, {"down", "update", "up", "tap", "update"}},
        {"0.5 s touch: no tap", 1.f / 60.f, 30, true, {"down", "update", "up", "update"}},
        {"exactly 0.2 s is a tap", 0.1f, 2, true, {"down", "update", "up", "tap", "update"}},
        {"0.3 s touch", 0.1f, 3, true, {"down", "update", "up", "update"}},
        {"both axes off: only the release update", 1.f / 60.f, 9, false, {"down", "up", "tap", "update"}},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        JoystickRig::Options o;
        o.horizontal = o.vertical = c.axes;
        JoystickRig rig(o, c.dt);
        rig.Press(kPress);
        // Starts at 1 because the press has already used the first held frame. With 9 held frames
        // this makes 8 drags, the last one 80 px from the press.
        for (int i = 1; i < c.heldFrames; ++i) rig.Drag(kPress + Vec2(10.f * static_cast<float>(i), 0.f));
        rig.Release();
        EXPECT_EQ(Collapsed(rig.events), c.expected);
        // One update per held frame (when any axis counts), then the release's (0, 0).
        ASSERT_EQ(rig.updates.size(), (c.axes ? c.heldFrames : 0) + 1u);
        // The last drag left the finger well off the centre, so this zero can only come from the
        // release.
        ExpectNear(rig.updates.back(), Vec2(0.f), "release value");
        EXPECT_EQ(rig.joystick->TouchTime(), 0.f);
    }
}

// One drag and its expected result. The offset is cut to maxRange in length and divided by it:
// (60, 80) is 100 px long, so a range of 50 makes it (30, 40) and the value (0.6, 0.8). An axis
// that is off reads zero.
struct DragCase {
    const char* name;
    // In pixels. Zero is allowed and must give a zero value, where a plain division by the range
    // would not.
    float maxRange;
    bool horizontal, vertical;
    Vec2 drag;  // from the press point
    Vec2 value;
    // Equals value times maxRange, so the knob shows what is published: (-0.8, 0.6) with a range
    // of 50 puts it at (-40, 30). An axis that is off holds the knob still along it.
    Vec2 knobOffset;
};

TEST(UIJoystick, DragValuesAndKnobPositions) {
    const DragCase cases[] = {
        {"100 px right clamps to full", 50, true, true, {100, 0}, {1, 0}, {50, 0}},
        {"30 up, 40 left", 50, true, true, {-40, 30}, {-0.8f, 0.6f}, {-40, 30}},
        {"beyond the range keeps the direction", 50, true, true, {60, 80}, {0.6f, 0.8f}, {30, 40}},
        {"inside the range", 50, true, true, {-10, -20}, {-0.2f, -0.4f}, {-10, -20}},
        {"vertical off: straight up is nothing", 50, true, false, {0, 30}, {0, 0}, {0, 0}},
        {"vertical off keeps horizontal", 50, true, false, {-40, 30}, {-0.8f, 0}, {-40, 0}},
        {"horizontal off keeps vertical", 50, false, true, {-40, 30}, {0, 0.6f}, {0, 30}},
        {"zero range is always zero", 0, true, true, {100, -30}, {0, 0}, {0, 0}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        JoystickRig::Options o;
        o.maxRange = c.maxRange;
        o.horizontal = c.horizontal;
        o.vertical = c.vertical;
        JoystickRig rig(o);
        rig.Press(kPress);
        ExpectNear(rig.joystick->JoystickValue(), Vec2(0.f), "at the press point");
        rig.Drag(kPress + c.drag);
        ExpectNear(rig.joystick->JoystickValue(), c.value, "value");
        // What listeners receive must match what the getter returns in the same frame.
        ExpectNear(rig.updates.back(), c.value, "published value");
        ExpectNear(rig.KnobPosition(), kPress + c.knobOffset, "knob");
        ExpectNear(rig.BackgroundCentre(), kPress, "centre stays");
    }
}

TEST(UIJoystick, PressPlacesTheJoystickUnderTheFingerAndReleaseRestoresIt) {
    JoystickRig::Options o;
    o.initialOpacity = 0.8f;
    JoystickRig rig(o);
    // Read before the press, because the ring does not come back here after the release.
    const Vec2 rest = rig.BackgroundCentre();
    ExpectNear(rest, Vec2(640.f, 360.f), "rests where the layout put it");
    rig.Press(kPress);
    ExpectNear(rig.BackgroundCentre(), kPress, "centre under the finger");
    ExpectNear(rig.joystick->NeutralPosition(), kPress, "neutral position");
    // While held, the group has the pressed opacity of 0.5; the initial 0.8 returns on release.
    EXPECT_FLOAT_EQ(rig.group->Alpha(), 0.5f);
    rig.Drag(kPress + Vec2(20.f, 0.f));
    rig.Release();
    ExpectNear(rig.KnobPosition(), kPress, "knob back at the centre");
    ExpectNear(rig.BackgroundCentre(), kPress, "background stays where it was last used");
    ExpectNear(rig.joystick->JoystickValue(), Vec2(0.f), "value");
    EXPECT_FLOAT_EQ(rig.group->Alpha(), 0.8f);
}

// With a dynamic centre the value is measured first and the centre moves afterwards. A drag of 30
// px with a range of 50 therefore reads 0.6 once, and then 0 as the centre has reached the finger.
TEST(UIJoystick, DynamicCentreCatchesUpWithAStillFinger) {
    JoystickRig::Options o;
    o.dynamicCentre = true;
    JoystickRig rig(o);
    rig.Press(kPress);
    rig.Drag(kPress + Vec2(30.f, 0.f));
    ExpectNear(rig.joystick->JoystickValue(), Vec2(0.6f, 0.f), "first frame measures from the press");
    ExpectNear(rig.BackgroundCentre(), kPress + Vec2(30.f, 0.f), "centre moved under the knob");
    rig.Frame();
    ExpectNear(rig.joystick->JoystickValue(), Vec2(0.f), "finger still: zero from the next frame");
}

// The finger jumps 200 px, four times the range of 50, so the centre needs four frames to arrive:
// 50, 100, 150, 200. The knob is on the centre at the end of each of them.
TEST(UIJoystick, DynamicCentreIsDraggedAlongAtMostTheRangePerFrame) {
    JoystickRig::Options o;
    o.dynamicCentre = true;
    JoystickRig rig(o);
    rig.Press(kPress);
    rig.Drag(kPress + Vec2(200.f, 0.f));
    for (float expected : {50.f, 100.f, 150.f, 200.f}) {
        ExpectNear(rig.BackgroundCentre(), kPress + Vec2(expected, 0.f), "centre");
        ExpectNear(rig.KnobPosition(), kPress + Vec2(expected, 0.f), "knob");
        // Runs after the checks, so the first expected value belongs to the drag's own frame. The
        // frame after the fourth check is the one that reads zero.
        rig.Frame();
    }
    ExpectNear(rig.joystick->JoystickValue(), Vec2(0.f), "caught up");
}

TEST(UIJoystick, HiddenJoystickIgnoresTouchesAndATouchCutShortRaisesNothing) {
    JoystickRig rig;
    rig.Press(kPress);
    rig.Drag(kPress + Vec2(40.f, 0.f));
    rig.channel->OnSetActiveInput(false);
    EXPECT_FALSE(rig.joystick->gameObject()->ActiveSelf());
    // Forgets the down and updates raised before hiding, so that whatever is listed from here on
    // came from a hidden joystick.
    rig.events.clear();
    rig.Release();
    rig.Press(kPress);
    rig.Drag(kPress + Vec2(10.f, 0.f));
    rig.Release();
    EXPECT_TRUE(rig.events.empty()) << rig.events.front();
    EXPECT_FLOAT_EQ(rig.group->Alpha(), 0.8f) << "not left looking pressed";

    rig.channel->OnSetActiveInput(true);
    EXPECT_TRUE(rig.joystick->gameObject()->ActiveSelf());
    rig.Press(kPress);
    rig.Release();
    // The cut-short touch's time does not spoil the next tap.
    EXPECT_EQ(Collapsed(rig.events), (std::vector<std::string>{"down", "update", "up", "tap", "update"}));
}

// A press on a button of another canvas is the button's: the ring stays where it rests and nothing is
// published; a press beside the button walks as before.
TEST(UIJoystick, APressOnAButtonIsNotAWalk) {
    JoystickRig rig;
    // Built while inactive and switched on once complete, so the canvas and its button come up
    // together.
    GameObject* canvas = GameObject::CreateInactive("HUD");
    canvas->AddComponent<Canvas>()->SetSortOrder(5);
    GameObject* button = GameObject::Create("Button");
    button->transform()->SetParent(canvas->transform(), false);
    auto* rect = button->AddComponent<RectTransform>();
    rect->SetSizeDelta(Vec2(120.f, 60.f));
    button->AddComponent<UIImage>();
    canvas->SetActive(true);
    // Gives the new canvas a frame before the button's position is read from it.
    rig.Frame();
    const Vec2 onButton = Vec2(button->transform()->Position());
    const Vec2 resting = rig.BackgroundCentre();
    rig.events.clear();
    rig.Press(onButton);
    rig.Drag(onButton + Vec2(40.f, 0.f));
    rig.Release();
    EXPECT_TRUE(rig.events.empty()) << rig.events.front();
    ExpectNear(rig.BackgroundCentre(), resting, "the ring did not jump to the button");

    // Positive y is up, so this is 200 px below the centre of a button only 60 high.
    const Vec2 beside = onButton + Vec2(0.f, -200.f);
    rig.Press(beside);
    ExpectNear(rig.BackgroundCentre(), beside, "beside it the ring comes under the finger");
    rig.Release();
    EXPECT_FALSE(rig.events.empty());
}

// Showing the joystick in the middle of a touch must not adopt that touch; only a new press starts
// one. The second half proves that the joystick still works: 40 px of a range of 50 gives 0.8.
TEST(UIJoystick, ATouchThatBeganWhileHiddenIsNotFollowedOnceShown) {
    JoystickRig rig;
    rig.channel->OnSetActiveInput(false);
    rig.Press(kPress);
    rig.channel->OnSetActiveInput(true);
    rig.Drag(kPress + Vec2(40.f, 0.f));
    rig.Release();
    EXPECT_TRUE(rig.events.empty()) << rig.events.front();
    EXPECT_EQ(rig.joystick->JoystickValue(), Vec2(0.f));
    rig.Press(kPress);
    rig.Drag(kPress + Vec2(40.f, 0.f));
    EXPECT_EQ(Collapsed(rig.events), (std::vector<std::string>{"down", "update"}));
    EXPECT_NEAR(rig.joystick->JoystickValue().x, 0.8f, 1e-5f);
}

// Configuration errors are logged and the joystick still publishes what it can.
TEST(UIJoystick, MissingBackgroundAndKnobAreLoggedAndTouchesStillPublish) {
    Engine engine;
    engine.Scenes().CreateScene("Test");
    auto* channel = Assets::Create<InputChannel>();
    int updates = 0;
    channel->JoystickUpdate.Subscribe([&](Vec2) { ++updates; });
    LogCapture log;
    // The two objects split the errors between them: this one has a channel but no background, the
    // other a background without a child and no channel. Both stay inactive until their fields are
    // set.
    GameObject* bare = GameObject::CreateInactive("Joystick");
    bare->AddComponent<UIJoystick>()->SetInputChannel(channel);
    GameObject* lone = GameObject::CreateInactive("Lone");
    auto* knobless = lone->AddComponent<UIJoystick>();
    knobless->SetBackground(lone->AddComponent<CanvasGroup>());
    bare->SetActive(true);
    lone->SetActive(true);
    EXPECT_TRUE(log.Contains("UIJoystick has no background"));
    EXPECT_TRUE(log.Contains("UIJoystick background has no knob (first child)"));
    EXPECT_TRUE(log.Contains("UIJoystick has no input channel"));

    auto script = std::make_unique<ScriptedInput>();
    script->Press(0, kPress);
    script->DragTo(0.05, kPress + Vec2(30.f, 0.f));
    script->Release(0.1);
    // Ownership of the script passes to the input state here, so its steps have to be added before
    // this line.
    engine.Service<InputState>().SetSource(std::move(script));
    // Ten frames cover about 0.167 s, enough to pass the release at 0.1 s.
    for (int i = 0; i < 10; ++i) engine.Frame(1.f / 60.f);
    EXPECT_GE(updates, 2) << "held updates and the release's";
}

}  // namespace
}  // namespace qv
