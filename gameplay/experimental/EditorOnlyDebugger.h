#pragma once
#include <string_view>

namespace qv {

// Development logging. Call it through EDITOR_ONLY_LOG(message): without the build switch ENABLE_LOGS
// the call and its argument vanish from the build.
class EditorOnlyDebugger {
  public:
    static void Log(std::string_view logMsg);
};

}  // namespace qv

#if defined(ENABLE_LOGS)
#define EDITOR_ONLY_LOG(logMsg) ::qv::EditorOnlyDebugger::Log(logMsg)
#else
// Unevaluated: no code and no call, but the argument stays type-checked and its names count as used.
#define EDITOR_ONLY_LOG(logMsg) static_cast<void>(sizeof(logMsg))
#endif
