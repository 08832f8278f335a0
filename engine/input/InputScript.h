#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace qv {

class InputState;
class ScriptedInput;

// A bad input script: the message names the file and the entry (counted from 0).
class InputScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Input scripts are JSON (comments allowed): a list of entries, each with a time "t" (seconds after the
// script starts, never decreasing) and one action:
//   {"t": 0.5, "press": [640, 360]}     pointer down at a screen position (pixels from the bottom-left)
//   {"t": 0.7, "drag": [700, 360]}      pointer moves there (held or not)
//   {"t": 1.2, "release": true}         pointer up where it is
//   {"t": 2.0, "key": "space"}          key tapped; with "hold": 1.5 it stays down that long
//   {"t": 2.0, "keydown": "w"}          key goes down ... {"t": 3, "keyup": "w"} ... and up
//   {"t": 2.1, "text": "abc"}           UTF-8 text typed
// Appends the entries to `out`; throws InputScriptError on a fault.
void ParseInputScript(std::string_view json, ScriptedInput& out,
                      std::string_view sourceName = "input script");
// Reads the file and parses it; throws InputScriptError when it cannot be read or is invalid.
void LoadInputScript(const std::string& path, ScriptedInput& out);
// Loads the file into a new script and makes it the state's input source (`--input-script FILE`).
ScriptedInput& ReplayInputScript(InputState& state, const std::string& path);

}  // namespace qv
