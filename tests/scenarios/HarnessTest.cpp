/*
 * Checks the scenario harness itself: boot, a second of fixed frames, a wait that times out, and
 * folder removal.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "tests/scenarios/Scenario.h"

namespace {

TEST(HarnessTest, BootsTheGameStepsAtTheFixedDeltaAndCleansUp) {
    std::string dir;
    {
        qv::test::Scenario s;
        // Copied out of the scope, since the folder is checked after the scenario is destroyed.
        dir = s.DataDir();
        ASSERT_TRUE(std::filesystem::is_directory(dir));
        ASSERT_NE(s.GetEngine().Scenes().GetActiveScene(), nullptr);
        s.RunFor(1.0);
        EXPECT_NEAR(s.Now(), 1.0, 1e-4);
        EXPECT_FALSE(s.RunUntil([] { return false; }, 0.5));
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
}

}  // namespace
