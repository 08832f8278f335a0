/*
 * Replays JSON input scripts through the engine and checks what game code then sees.
 * ParseInputScript turns the text into timed events in a ScriptedInput; once that is the source of
 * the InputState, engine frames move the script on and the static Input calls show the result. The
 * error cases need no engine: they read the exception's text, and one test also checks that the
 * target kept its events. The last test takes the same route from a file on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/TempDir.h"

using namespace qv;

namespace {

constexpr float kScriptDt = 1.f / 60.f;

TEST(InputScriptTest, ReplaysEveryKindOfEntry) {
    Engine engine;
    InputState& input = engine.Service<InputState>();
    auto script = std::make_unique<ScriptedInput>();
    ParseInputScript(R"([
        // comments are allowed
        {"t": 0.0, "press": [640, 360]},
        {"t": 0.1, "drag": [700, 360]},
        {"t": 0.2, "release": true},
        {"t": 0.3, "key": "space"},
        {"t": 0.3, "keydown": "w"},
        {"t": 0.4, "text": "héllo"},
        {"t": 0.5, "keyup": "W"},
        {"t": 0.5, "key": "enter", "hold": 0.1}
    ])",
                     *script);
    // Eight entries make ten events, since a "key" entry stands for a press and a later release:
    // space and enter give two each, the other six one each.
    EXPECT_EQ(script->EventCount(), 10u);
    // Ownership moves to the input state, so script is null from here on and the end of the test
    // reaches the replay through input.Source().
    input.SetSource(std::move(script));

    bool pressed = false, released = false, spaceDown = false, wHeld = false, wUp = false, enterUp = false;
    Vec2 releasePos{0.f};
    std::string typed;
    // Sixty steps of 1/60 s run to one second, past the last event: enter goes down at 0.5 and up
    // at 0.6. The flags gather with |= because a state may show in a few frames only.
    for (int i = 0; i < 60; ++i) {
        engine.Frame(kScriptDt);
        // Both must hold in the same frame, as the drag at 0.1 s moves the pointer away from here.
        pressed |= Input::GetPointerDown() && Input::PointerPosition() == Vec2(640, 360);
        if (Input::GetPointerUp()) {
            released = true;
            // The release entry gives no position, so the pointer still stands where the drag left
            // it.
            releasePos = Input::PointerPosition();
        }
        spaceDown |= Input::GetKeyDown(Key::Space);
        wHeld |= Input::GetKey(Key::W);
        // Pressed as "w" and let go as "W": the name's case must not matter.
        wUp |= Input::GetKeyUp(Key::W);
        enterUp |= Input::GetKeyUp(Key::Enter);
        typed += Input::TextEntered();
    }
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(released);
    EXPECT_EQ(releasePos, Vec2(700, 360));
    EXPECT_TRUE(spaceDown);
    EXPECT_TRUE(wHeld);
    EXPECT_TRUE(wUp);
    EXPECT_TRUE(enterUp);
    EXPECT_EQ(typed, "héllo");
    EXPECT_TRUE(static_cast<ScriptedInput*>(input.Source())->Finished());
}

TEST(InputScriptTest, BadScriptsNameTheEntryAndLeaveTheTargetUnchanged) {
    struct Case {
        const char* json;
        // Only a part of the message is compared. Of the oversized numbers, 1e400 does not fit a
        // double and fails as JSON, while 1e300 reads as a double but not as a float, so it fails
        // as a position.
        const char* message;
    } cases[] = {
        {"{", "not valid JSON"},
        {R"({"t": 0, "press": [1, 2]})", "expected a list"},
        {R"([{"t": 0, "press": [1, 2]}, 5])", "entry 1: an entry must be an object"},
        {R"([{"press": [1, 2]}])", "entry 0: missing time"},
        {R"([{"t": "soon", "press": [1, 2]}])", "entry 0: missing time"},
        {R"([{"t": -1, "press": [1, 2]}])", "entry 0: time -1 is negative"},
        {R"([{"t": 1, "press": [1, 2]}, {"t": 0.5, "release": true}])", "entry 1: time 0.5 is earlier"},
        {R"([{"t": 0}])", "entry 0: no action"},
        {R"([{"t": 0, "press": [1, 2], "release": true}])", "entry 0: has both 'press' and 'release'"},
        {R"([{"t": 0, "press": [1]}])", "entry 0: 'press' needs a screen position"},
        {R"([{"t": 0, "drag": "left"}])", "entry 0: 'drag' needs a screen position"},
        {R"([{"t": 0, "release": false}])", "entry 0: 'release' must be true"},
        {R"([{"t": 0, "key": "hyper"}])", "entry 0: unknown key 'hyper'"},
        {R"([{"t": 0, "keydown": 7}])", "entry 0: 'keydown' needs a key name"},
        {R"([{"t": 0, "key": "a", "hold": -2}])", "entry 0: 'hold' must be"},
        {R"([{"t": 0, "press": [1, 2], "hold": 1}])", "entry 0: unexpected field 'hold'"},
        {R"([{"t": 0, "text": 12}])", "entry 0: 'text' needs a string"},
        {R"([{"t": 0, "txt": "a"}])", "entry 0: no action"},
        // Numbers that do not fit, and JSON broken inside a later entry, name the entry too.
        {R"([{"t": 1e400}])", "entry 0: not valid JSON: number overflow parsing '1e400'"},
        {R"([{"t": 0, "press": [1, 2]}, {"t": 1, "press": [-1e999, 2]}])", "entry 1: not valid JSON: number"},
        {R"([{"t": 0, "release": true}, 3, [4, {"t"}]])", "entry 2: not valid JSON: parse error at line 1"},
        {R"([{"t": 0, "release": true}, {"t": 1, "key": "a", "hold": 1e400}])", "entry 1: not valid JSON"},
        {R"([{"t": 0, "press": [1e300, 2]}])", "entry 0: 'press' needs a screen position"},
        {R"([{"t": 0, "drag": [2, -1e39]}])", "entry 0: 'drag' needs a screen position"},
    };
    for (const Case& c : cases) {
        ScriptedInput out;
        // One event is there beforehand, so the count at the end shows both kinds of damage: 2 if
        // a good entry 0 was added before entry 1 failed, 0 if the target was cleared.
        out.Press(0, {9, 9});
        try {
            ParseInputScript(c.json, out, "demo.json");
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const InputScriptError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("demo.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos)
                << "got: " << what << "\nwanted: " << c.message;
        }
        EXPECT_EQ(out.EventCount(), 1u) << c.json;
    }
}

// A file that is no JSON list at all is reported at its place in the text, not as an entry of a list.
TEST(InputScriptTest, TextThatIsNoJsonIsReportedWhereItBreaks) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"hello", "demo.json: not valid JSON: parse error at line 1, column 1"},
        {"", "demo.json: not valid JSON: parse error at line 1, column 1"},
        {"{\"t\": 0,\n  oops}", "demo.json: not valid JSON: parse error at line 2, column 3"},
        {"1e400", "demo.json: not valid JSON: number overflow parsing '1e400'"},
        {"\xef\xbb\xbf\xff", "demo.json: not valid JSON: parse error at line 1, column 4"},
    };
    for (const auto& c : cases) {
        ScriptedInput out;
        try {
            ParseInputScript(c.text, out, "demo.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const InputScriptError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.message), std::string::npos)
                << "got: " << what << "\nwanted: " << c.message;
            EXPECT_EQ(what.find("entry"), std::string::npos) << what;
        }
    }
}

TEST(InputScriptTest, LoadsFilesAndReportsUnreadableOnes) {
    const test::TempDir dir("qv_input_script");
    dir.Write("play.json", R"([{"t": 1, "press": [2, 3]}, {"t": 2, "release": true}])");
    const std::string path = dir / "play.json";
    ScriptedInput out;
    LoadInputScript(path, out);
    EXPECT_EQ(out.EventCount(), 2u);
    // The duration is the time of the last event, here the release at t = 2.
    EXPECT_DOUBLE_EQ(out.Duration(), 2.0);
    {
        Engine engine;
        InputState& state = engine.Service<InputState>();
        ScriptedInput& replay = ReplayInputScript(state, path);
        EXPECT_EQ(state.Source(), &replay);
        // The count matters: after 59 frames the press at t = 1 would not be due yet.
        engine.RunFrames(60, kScriptDt);
        EXPECT_TRUE(Input::GetPointerDown());  // frame 60: t = 1
        EXPECT_EQ(Input::PointerPosition(), Vec2(2, 3));
    }
    try {
        LoadInputScript(dir / "missing.json", out);
        ADD_FAILURE() << "a missing file was accepted";
    } catch (const InputScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.json"), std::string::npos);
    }
}

}  // namespace
