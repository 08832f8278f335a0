// Feeds arbitrary bytes to the input-script parser: it must accept or refuse with InputScriptError, and
// a refused script must leave the target untouched.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    qv::ScriptedInput script;
    try {
        qv::ParseInputScript(text, script, "fuzz");
    } catch (const qv::InputScriptError&) {
        if (script.EventCount() != 0) std::abort();
    }
    return 0;
}
