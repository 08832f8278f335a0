// Every scene of the repository's build list loads with the game's types and no error.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tests/support/TempDir.h"

namespace qv {
namespace {

TEST(BuildList, EverySceneLoadsOnItsOwnWithoutErrors) {
    test::TempDir data("qv_build_list");
    Application::SetPersistentDataPath(data.String());
    Engine engine;
    Content::Setup();
    const int count = engine.Scenes().SceneCountInBuildSettings();
    ASSERT_GE(count, 2);  // the boot scene and the first level
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(engine.Scenes().Entry(i)->name);
        LogCapture log;
        engine.Scenes().LoadScene(i);
        ASSERT_NE(engine.Scenes().GetActiveScene(), nullptr);
        EXPECT_EQ(engine.Scenes().GetActiveScene()->BuildIndex(), i);
        engine.Frame(1.f / 60.f);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Entries().front().message;
    }
}

}  // namespace
}  // namespace qv
