/*
 * Runs an Engine at a fixed 1/60 s and checks on which frame a script's events show up in the
 * static Input queries. A ScriptedInput becomes the source of the engine's InputState, the test
 * queues events on it, and frames then carry them through. Script time starts when the source is
 * attached, so frame numbers depend on when Attach is called.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"

using namespace qv;

namespace {

constexpr float kReplayDt = 1.f / 60.f;

class ScriptedInputTest : public ::testing::Test {
  protected:
    Engine engine;
    InputState& input = engine.Service<InputState>();

    // The input state takes over the script, so the reference is good only while the script
    // remains its source.
    ScriptedInput& Attach() {
        return *static_cast<ScriptedInput*>(input.SetSource(std::make_unique<ScriptedInput>()));
    }
    // Runs frames until the predicate holds; returns the frame number (1-based) or -1.
    template <class P>
    int FrameWhen(P predicate, int limit = 600) {
        // The frame runs before the predicate is asked, so 1 is the first frame after this call,
        // whatever ran earlier.
        for (int i = 1; i <= limit; ++i) {
            engine.Frame(kReplayDt);
            if (predicate()) return i;
        }
        return -1;
    }
};

TEST_F(ScriptedInputTest, EventsApplyOnTheFirstFrameThatReachesTheirTime) {
    ScriptedInput& s = Attach();
    s.Press(0.5, {640, 360});
    // 30 frames of 1/60 s add up to 0.5 only approximately; the press must not slip to frame 31.
    EXPECT_EQ(FrameWhen([] { return Input::GetPointerDown(); }), 30);
    EXPECT_TRUE(s.Finished());
}

TEST_F(ScriptedInputTest, TimesCountFromWhenTheScriptIsAttached) {
    engine.RunFrames(10, kReplayDt);
    ScriptedInput& s = Attach();
    s.Press(0.1, {1, 2});
    // 0.1 s is 6 frames from attaching. Counted from the engine's start, the press would be
    // overdue after 10 frames and come on frame 1.
    EXPECT_EQ(FrameWhen([] { return Input::GetPointerDown(); }), 6);
}

TEST_F(ScriptedInputTest, ReleaseHappensWhereThePointerWasDragged) {
    ScriptedInput& s = Attach();
    s.Press(0, {100, 100});
    s.DragTo(0.1, {180, 120});
    s.Release(0.2);
    Vec2 releasedAt{-1.f};
    const int frame = FrameWhen([&] {
        // Read before the release is tested, so the value left over belongs to the release frame.
        releasedAt = Input::PointerPosition();
        return Input::GetPointerUp();
    });
    EXPECT_EQ(frame, 12);
    EXPECT_EQ(releasedAt, Vec2(180, 120));
}

TEST_F(ScriptedInputTest, PressAndReleaseAtOneTimeSpanTwoFrames) {
    ScriptedInput& s = Attach();
    s.Press(0, {5, 5});
    // Due together with the press, yet held back a frame, so that the game sees a down and then an
    // up.
    s.Release(0);
    engine.Frame(kReplayDt);
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_FALSE(Input::GetPointerUp());
    engine.Frame(kReplayDt);
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_TRUE(s.Finished());
}

TEST_F(ScriptedInputTest, TappedKeysGoUpNextFrameOrAfterTheirHold) {
    ScriptedInput& s = Attach();
    s.Tap(0, Key::Space);
    s.Tap(0, Key::W, 0.1);
    engine.Frame(kReplayDt);
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKeyDown(Key::W));
    engine.Frame(kReplayDt);
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_EQ(FrameWhen([] { return Input::GetKeyUp(Key::W); }), 4);  // frame 6 overall: t = 0.1
}

TEST_F(ScriptedInputTest, EqualTimesKeepInsertionOrderAndLaterAddsAreSorted) {
    ScriptedInput& s = Attach();
    // Queued first but due last, on frame 12; 20 frames leave room for it.
    s.Text(0.2, "c");
    s.Text(0, "a");
    s.Text(0, "b");
    EXPECT_DOUBLE_EQ(s.Duration(), 0.2);
    std::string typed;
    for (int i = 0; i < 20; ++i) {
        engine.Frame(kReplayDt);
        typed += Input::TextEntered();
    }
    EXPECT_EQ(typed, "abc");
    EXPECT_EQ(s.Applied(), 3u);
}

}  // namespace
