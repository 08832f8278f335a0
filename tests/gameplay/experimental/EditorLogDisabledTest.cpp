// Built as if the switch ENABLE_LOGS were off, whatever the build says.
#undef ENABLE_LOGS
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "gameplay/experimental/EditorOnlyDebugger.h"

namespace {

// Named in the call below, which the switch removes: never emitted.
[[maybe_unused]] std::string Expensive(int& evaluated) {
    ++evaluated;
    return "never built";
}

TEST(EditorOnlyDebugger, WithoutTheSwitchTheCallAndItsArgumentVanish) {
    qv::LogCapture log;
    int evaluated = 0;
    EDITOR_ONLY_LOG(Expensive(evaluated));
    EXPECT_EQ(evaluated, 0);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
