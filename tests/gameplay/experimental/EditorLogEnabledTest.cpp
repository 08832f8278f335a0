// Built as if the switch ENABLE_LOGS were on, whatever the build says.
#ifndef ENABLE_LOGS
#define ENABLE_LOGS
#endif
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "gameplay/experimental/EditorOnlyDebugger.h"

namespace {

TEST(EditorOnlyDebugger, WithTheSwitchTheCallLogsAnInformationEntry) {
    qv::LogCapture log;
    int evaluated = 0;
    EDITOR_ONLY_LOG((++evaluated, std::string("boot step ") + std::to_string(3)));
    EXPECT_EQ(evaluated, 1);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, qv::LogLevel::Info);
    EXPECT_EQ(log.Entries()[0].message, "boot step 3");
}

}  // namespace
