/*
 * Turns a JSON list of timed actions into the events of a ScriptedInput. Control runs from
 * replaying to loading to parsing, which gives each list element its own EntryReader; the reader
 * checks the element and adds its events to a temporary script. That script is merged into the
 * caller's only when every entry has passed. Faults in reading the file, in the JSON or in an
 * entry surface as InputScriptError, with the source name in front.
 */
#include "engine/input/InputScript.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"

namespace qv {
namespace {

using nlohmann::json;

// Checks and applies one entry of the list. It keeps only a view of the source name, so the name
// must outlive the reader.
class EntryReader {
  public:
    EntryReader(std::string_view source, size_t index) : _source(source), _index(index) {}

    [[noreturn]] void Fail(const std::string& problem) const {
        throw InputScriptError(std::string(_source) + ": entry " + std::to_string(_index) + ": " + problem);
    }

    Vec2 Position(const json& v, const char* action) const {
        // The size is tested before the elements are indexed, so [640] fails here with the message
        // below.
        if (!v.is_array() || v.size() != 2 || !OnScreenScale(v[0]) || !OnScreenScale(v[1]))
            Fail(std::string("'") + action + "' needs a screen position [x, y] in pixels");
        return Vec2(v[0].get<float>(), v[1].get<float>());
    }

    // A pixel coordinate: a number that a float holds (far beyond any screen).
    static bool OnScreenScale(const json& v) { return v.is_number() && std::abs(v.get<double>()) <= 1e9; }

    Key KeyOf(const json& v, const char* action) const {
        if (!v.is_string()) Fail(std::string("'") + action + "' needs a key name");
        const Key key = KeyFromName(v.get<std::string>());
        if (key == Key::None) Fail("unknown key '" + v.get<std::string>() + "'");
        return key;
    }

    // lastTime carries the time of the entry before from one reader to the next. Shape, time,
    // action and field names are all checked before Apply adds anything to out.
    void Read(const json& entry, double& lastTime, ScriptedInput& out) const {
        if (!entry.is_object())
            Fail("an entry must be an object such as {\"t\": 0.5, \"press\": [640, 360]}");
        const auto t = entry.find("t");
        if (t == entry.end() || !t->is_number()) Fail("missing time \"t\" (seconds)");
        const double time = t->get<double>();
        if (time < 0) Fail("time " + t->dump() + " is negative");
        // Equal times pass: 0.5 after 0.5 is fine, 0.4 after 0.5 is not.
        if (time < lastTime) Fail("time " + t->dump() + " is earlier than the entry before");
        lastTime = time;

        static constexpr const char* kActions[] = {"press",   "drag",  "release", "key",
                                                   "keydown", "keyup", "text"};
        const char* action = nullptr;
        // The loop runs on after a match so that a second action is noticed: an entry with press
        // and release fails, naming both.
        for (const char* a : kActions) {
            if (!entry.contains(a)) continue;
            if (action) Fail(std::string("has both '") + action + "' and '" + a + "': one action per entry");
            action = a;
        }
        if (!action) Fail("no action: expected one of press, drag, release, key, keydown, keyup, text");
        // "hold" is accepted only beside "key"; next to "keydown" it is reported as unexpected, as
        // a misspelt field would be.
        for (const auto& [name, value] : entry.items()) {
            if (name == "t" || name == action || (name == "hold" && std::string_view(action) == "key"))
                continue;
            Fail("unexpected field '" + name + "'");
        }
        Apply(entry, action, time, out);
    }

  private:
    void Apply(const json& entry, std::string_view action, double time, ScriptedInput& out) const {
        const json& v = entry.at(std::string(action));
        if (action == "press") {
            out.Press(time, Position(v, "press"));
        } else if (action == "drag") {
            out.DragTo(time, Position(v, "drag"));
        } else if (action == "release") {
            if (!v.is_boolean() || !v.get<bool>()) Fail("'release' must be true");
            out.Release(time);
        } else if (action == "key") {
            // Without "hold" both key events get the same time. With "t" 2.0 and "hold" 1.5 the
            // key goes up at 3.5, and later entries may still fall in between because the script
            // sorts its events by time.
            double hold = 0;
            if (auto h = entry.find("hold"); h != entry.end()) {
                if (!h->is_number() || h->get<double>() < 0) Fail("'hold' must be a number of seconds >= 0");
                hold = h->get<double>();
            }
            out.Tap(time, KeyOf(v, "key"), hold);
        } else if (action == "keydown") {
            out.KeyDown(time, KeyOf(v, "keydown"));
        } else if (action == "keyup") {
            out.KeyUp(time, KeyOf(v, "keyup"));
        } else {
            // Only "text" is left here, since Read passes on no name outside kActions.
            if (!v.is_string()) Fail("'text' needs a string");
            out.Text(time, v.get<std::string>());
        }
    }

    std::string_view _source;
    size_t _index;
};

// "[json.exception.parse_error.101] parse error at line 1, ..." -> "parse error at line 1, ...".
std::string WithoutLibraryPrefix(std::string_view what) {
    if (what.starts_with("[json.exception.")) {
        const size_t end = what.find("] ");
        if (end != std::string_view::npos) what.remove_prefix(end + 2);
    }
    return std::string(what);
}

}  // namespace

void ParseInputScript(std::string_view text, ScriptedInput& out, std::string_view sourceName) {
    json doc;
    // The entries of the list read so far, so that an error names the entry it is in; an error before
    // the list began has no entry, only its place in the text.
    bool inList = false;
    // Counting finished elements gives the index of the one being parsed: a syntax error in the
    // third entry comes after two finished ones and is reported as entry 2.
    size_t entriesRead = 0;
    // Depth 0 is the outer list and depth 1 its direct elements, so the numbers inside a position
    // are not counted. Returning true keeps each parsed value in the document.
    const json::parser_callback_t countEntries = [&](int depth, json::parse_event_t event, json&) {
        if (depth == 0 && event == json::parse_event_t::array_start) inList = true;
        if (depth == 1 && (event == json::parse_event_t::object_end ||
                           event == json::parse_event_t::array_end || event == json::parse_event_t::value))
            ++entriesRead;
        return true;
    };
    try {
        // The last two arguments make the parser throw on errors and skip comments.
        doc = json::parse(text.begin(), text.end(), countEntries, true, true);
    } catch (const json::exception& e) {
        // Number overflows (1e400) come as out_of_range, not as parse errors.
        const std::string where = inList ? ": entry " + std::to_string(entriesRead) : std::string();
        throw InputScriptError(std::string(sourceName) + where +
                               ": not valid JSON: " + WithoutLibraryPrefix(e.what()));
    }
    if (!doc.is_array())
        throw InputScriptError(std::string(sourceName) +
                               ": expected a list of entries [{\"t\": ..., ...}, ...]");
    // Parse everything first, so that a bad entry leaves `out` as it was.
    ScriptedInput parsed;
    double lastTime = 0;
    for (size_t i = 0; i < doc.size(); ++i) {
        const EntryReader reader(sourceName, i);
        try {
            // Faults found by the reader are InputScriptError already and pass through; only the
            // library's own exceptions are caught and given the entry's index.
            reader.Read(doc[i], lastTime, parsed);
        } catch (const json::exception& e) {
            reader.Fail(WithoutLibraryPrefix(e.what()));
        }
    }
    out.Append(parsed);
}

void LoadInputScript(const std::string& path, ScriptedInput& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputScriptError("input script '" + path + "': cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    ParseInputScript(text.str(), out, "input script '" + path + "'");
}

ScriptedInput& ReplayInputScript(InputState& state, const std::string& path) {
    auto script = std::make_unique<ScriptedInput>();
    LoadInputScript(path, *script);
    // Loading comes first, so a bad file leaves the current source in place. The state takes
    // ownership of the script, so the returned reference must not be used once another source
    // replaces it.
    return *static_cast<ScriptedInput*>(state.SetSource(std::move(script)));
}

}  // namespace qv
