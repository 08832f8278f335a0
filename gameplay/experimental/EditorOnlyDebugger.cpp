/*
 * Passes messages on to the engine log at info level.
 */
#include "gameplay/experimental/EditorOnlyDebugger.h"

#include "engine/core/Log.h"

namespace qv {

void EditorOnlyDebugger::Log(std::string_view logMsg) {
    // Qualified, because plain Log names this member function here.
    qv::Log::Info(logMsg);
}

}  // namespace qv
