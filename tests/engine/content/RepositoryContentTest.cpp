/*
 * Loads the repository's own sample scene through a real Engine and spot-checks the objects it
 * creates. Names and colours are tied to the sample file, so both have to change together.
 */
#include <gtest/gtest.h>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MeshRenderer.h"

namespace qv {
namespace {

// The samples in the repository's content/ (QV_CONTENT_DIR points there in tests) stay loadable.
TEST(RepositoryContent, SampleSceneLoadsWithoutErrors) {
    Engine engine;
    Content::InstallPreparer();
    EXPECT_GE(Content::ReadBuildList().size(), 1u);
    // Set by hand, so that index 0 below means the sample whatever ReadBuildList returned.
    engine.Scenes().SetBuildList({{"Sample", "scenes/Sample.scene.json", {}}});
    LogCapture log;
    engine.Scenes().LoadScene(0);
    ASSERT_EQ(log.Count(LogLevel::Error), 0u) << log.Entries().front().message;
    GameObject* crate = GameObject::Find("Crate C");
    ASSERT_NE(crate, nullptr);
    EXPECT_FLOAT_EQ(crate->GetComponent<MeshRenderer>()->Color().r, 0.4f);
    EXPECT_EQ(GameObject::Find("Crate A")->GetComponent<MeshRenderer>()->Shape(), PrimitiveShape::Cube);
    EXPECT_NE(crate->transform()->Find("Lid"), nullptr);
}

}  // namespace
}  // namespace qv
