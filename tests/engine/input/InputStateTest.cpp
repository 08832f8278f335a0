/*
 * Checks how queued window events turn into per-frame pointer, key and text state. Events are
 * pushed into the realtime source and take effect when the engine runs a frame; the static queries
 * then describe that frame alone. A press and its release never share a frame, so some events wait
 * in the queue, and several tests trace which ones wait and for how long. The rest cover setting
 * state directly, switching between window and script, and reading input without an engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"

using namespace qv;

namespace {

constexpr float kDt = 1.f / 60.f;

struct PointerFrame {
    bool down, held, up;
};

class InputStateTest : public ::testing::Test {
  protected:
    Engine engine;
    // Members are initialised in the order they are declared, so the engine must come before this
    // reference, and this one before the window that is taken from it.
    InputState& input = engine.Service<InputState>();
    // Stays bound to the realtime source even while a script is installed, which lets a test push
    // window events that should be ignored.
    RealtimeInput& window = input.Realtime();

    PointerFrame Pointer() const {
        // Goes through the static queries and not through the fixture's own reference, so the path
        // used by game code is tested too.
        return {Input::GetPointerDown(), Input::GetPointer(), Input::GetPointerUp()};
    }
    void ExpectPointer(PointerFrame want, const char* when) {
        const PointerFrame got = Pointer();
        EXPECT_EQ(got.down, want.down) << when;
        EXPECT_EQ(got.held, want.held) << when;
        EXPECT_EQ(got.up, want.up) << when;
    }
};

TEST_F(InputStateTest, PointerGoesDownIsHeldAndGoesUpOnSeparateFrames) {
    window.PushPointer(PointerAction::Down, 100, 50);
    // Nothing pushed is visible before this call; the frame takes the events from the queue.
    engine.Frame(kDt);
    ExpectPointer({true, true, false}, "press frame");
    EXPECT_EQ(Input::PointerPosition(), Vec2(100, 50));

    window.PushPointer(PointerAction::Move, 130, 60);
    engine.Frame(kDt);
    ExpectPointer({false, true, false}, "held frame");
    EXPECT_EQ(Input::PointerPosition(), Vec2(130, 60));

    window.PushPointer(PointerAction::Up, 140, 60);
    engine.Frame(kDt);
    ExpectPointer({false, false, true}, "release frame");
    // The release brings its own position, so the pointer moves and goes up in the same frame.
    EXPECT_EQ(Input::PointerPosition(), Vec2(140, 60));

    engine.Frame(kDt);
    ExpectPointer({false, false, false}, "idle frame");
}

TEST_F(InputStateTest, QuickTapWithinOneFrameIsStillHeldForOneFrame) {
    // Down, up and a later move arrive between two frames: the release and what follows wait a frame.
    window.PushPointer(PointerAction::Down, 10, 10);
    window.PushPointer(PointerAction::Up, 10, 10);
    window.PushPointer(PointerAction::Move, 99, 99);
    engine.Frame(kDt);
    ExpectPointer({true, true, false}, "first frame");
    EXPECT_EQ(Input::PointerPosition(), Vec2(10, 10));
    // The press was used and the other two wait: the release may not share its frame, and the move
    // may not overtake the release.
    EXPECT_EQ(window.Pending(), 2u);
    engine.Frame(kDt);
    ExpectPointer({false, false, true}, "second frame");
    // The release and the move both fit into this frame, so the pointer goes up and already stands
    // at the later position.
    EXPECT_EQ(Input::PointerPosition(), Vec2(99, 99));
    EXPECT_EQ(window.Pending(), 0u);
}

TEST_F(InputStateTest, ReleaseWithoutPressAndDoublePressChangeOnlyThePosition) {
    window.PushPointer(PointerAction::Up, 5, 5);
    engine.Frame(kDt);
    ExpectPointer({false, false, false}, "stray release");
    EXPECT_EQ(Input::PointerPosition(), Vec2(5, 5));
    window.PushPointer(PointerAction::Down, 6, 6);
    window.PushPointer(PointerAction::Down, 7, 7);
    // The second press changes no button state, so it need not wait; both events run in this frame
    // and the last position wins.
    engine.Frame(kDt);
    ExpectPointer({true, true, false}, "double press");
    EXPECT_EQ(Input::PointerPosition(), Vec2(7, 7));
}

TEST_F(InputStateTest, KeysReportDownHeldUpAndEachKeyChangesOncePerFrame) {
    window.PushKey(Key::A, true);
    window.PushKey(Key::B, true);
    // A has already gone down in the coming frame, so this release stays queued until the next
    // one, and a short tap is still seen as held.
    window.PushKey(Key::A, false);
    engine.Frame(kDt);
    EXPECT_TRUE(Input::GetKeyDown(Key::A));
    EXPECT_TRUE(Input::GetKey(Key::A));
    EXPECT_TRUE(Input::GetKeyDown(Key::B));
    EXPECT_FALSE(Input::GetKeyUp(Key::A));
    engine.Frame(kDt);
    EXPECT_FALSE(Input::GetKeyDown(Key::A));
    EXPECT_FALSE(Input::GetKey(Key::A));
    EXPECT_TRUE(Input::GetKeyUp(Key::A));
    EXPECT_TRUE(Input::GetKey(Key::B));
    EXPECT_FALSE(Input::GetKeyDown(Key::B));
}

TEST_F(InputStateTest, AWaitingReleaseHoldsBackOnlyItsOwnKeyButAWaitingPressHoldsBackAll) {
    window.PushKey(Key::A, true);
    window.PushKey(Key::A, false);  // waits a frame
    window.PushKey(Key::B, true);   // goes now
    window.PushKey(Key::A, true);   // waits behind A's release ...
    window.PushText("z");           // ... and so does everything after it
    engine.Frame(kDt);
    EXPECT_TRUE(Input::GetKeyDown(Key::A));
    EXPECT_TRUE(Input::GetKeyDown(Key::B));
    EXPECT_EQ(Input::TextEntered(), "");
    // A's release runs now, which uses up A's one change for this frame. Its second press
    // therefore waits again and keeps the text behind it, so the whole queue takes three frames.
    engine.Frame(kDt);
    EXPECT_TRUE(Input::GetKeyUp(Key::A));
    EXPECT_FALSE(Input::GetKeyDown(Key::A));
    EXPECT_EQ(Input::TextEntered(), "");
    engine.Frame(kDt);
    EXPECT_TRUE(Input::GetKeyDown(Key::A));
    EXPECT_EQ(Input::TextEntered(), "z");
}

TEST_F(InputStateTest, TextAndKeysKeepTheirOrderWithinAFrame) {
    window.PushText("ab");
    window.PushKey(Key::Backspace, true);
    window.PushText("ç");
    window.PushKey(Key::Backspace, false);  // waits: Backspace already changed this frame
    engine.Frame(kDt);
    EXPECT_EQ(Input::TextEntered(), "abç");
    // The joined text hides where Backspace fell. The steps keep that order, so an editor can type
    // "ab", delete the "b" and then add "ç".
    const auto& steps = input.EditSteps();
    // The fatal form of the check stops the test here, since the lines below index into the list.
    // The waiting release of Backspace adds no step.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(input.StepText(steps[0]), "ab");
    EXPECT_EQ(steps[1].key, Key::Backspace);
    EXPECT_EQ(input.StepText(steps[2]), "ç");
    engine.Frame(kDt);
    EXPECT_EQ(Input::TextEntered(), "");
    // Steps belong to one frame; the key release handled in this frame adds none.
    EXPECT_TRUE(input.EditSteps().empty());
    EXPECT_TRUE(Input::GetKeyUp(Key::Backspace));
}

TEST_F(InputStateTest, DirectSettersChangeTheCurrentFrameAndTheNextPhaseStartsFromHeld) {
    // The flags are down, held and up. They apply at once, with no frame in between, which the
    // checks below rely on.
    input.SetPointerFrame(true, true, false, {3, 4});
    input.SetKeyFrame(Key::Space, true, true, false);
    input.SetTextFrame("x");
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::PointerPosition(), Vec2(3, 4));
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_EQ(Input::TextEntered(), "x");
    // The new frame clears the down flags and the text but keeps what is held, as no release has
    // arrived.
    engine.Frame(kDt);
    ExpectPointer({false, true, false}, "after a frame");
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_EQ(Input::TextEntered(), "");
}

TEST_F(InputStateTest, AScriptReplacesTheWindowAndGoingBackRestoresIt) {
    // The call takes ownership and returns the installed source, so the script can still be filled
    // after it is handed over.
    auto* script = static_cast<ScriptedInput*>(input.SetSource(std::make_unique<ScriptedInput>()));
    // Time 0 makes the press due in the very first frame after the switch.
    script->Press(0, {1, 1});
    window.PushPointer(PointerAction::Move, 500, 500);
    engine.Frame(kDt);
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::PointerPosition(), Vec2(1, 1));  // the window's move was dropped
    // Window events are discarded while a script runs. If they stayed queued, the old move would
    // surface once the window takes over again.
    EXPECT_EQ(window.Pending(), 0u);
    // Null selects the window source again.
    input.SetSource(nullptr);
    window.PushPointer(PointerAction::Move, 7, 8);
    engine.Frame(kDt);
    EXPECT_EQ(Input::PointerPosition(), Vec2(7, 8));
}

// Uses no fixture, so no engine exists here. The queries must then return false, zero or empty
// values instead of failing.
TEST(InputFacadeTest, WithoutAnEngineEverythingReadsIdle) {
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_FALSE(Input::GetKey(Key::A));
    EXPECT_EQ(Input::PointerPosition(), Vec2(0.f));
    EXPECT_EQ(Input::TextEntered(), "");
    EXPECT_EQ(Input::State(), nullptr);
}

}  // namespace
