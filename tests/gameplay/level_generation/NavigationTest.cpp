// A generated level is walkable: the scene's navigation mesh covers its tiles once they stand, leaves
// out its groups' obstacles, and forgets the level again when it goes.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "tests/gameplay/level_generation/LevelFixture.h"

namespace qv {
namespace {

using test::LevelTest;

class LevelNavigationTest : public LevelTest {
  protected:
    LevelNavigationTest() {
        // The town: a floor that ends where the first tile begins.
        GameObject* town = GameObject::Create("Town");
        town->AddComponent<NavMeshSource>();
        town->transform()->SetPosition(Vec3(0.f, -0.5f, 5.f));
        town->AddComponent<BoxCollider>()->SetSize(Vec3(16.f, 1.f, 30.f));
        surface = GameObject::Create("Navigation")->AddComponent<NavMeshSurface>();
        surface->SetAgentRadius(0.35f);
        // An entrance that is geometry of its own (a gate), as the town's is.
        entrance = GameObject::Create("Entrance");
        entrance->transform()->SetPosition(Vec3(6.f, 1.f, 0.f));
        entrance->AddComponent<BoxCollider>();
        entrance->AddComponent<NavMeshSource>()->SetArea(NavArea::NotWalkable);
        generator->SetData({Definition(3)});
        Random::InitState(8);
        Frames(1);
    }
    static int Builds(const LogCapture& log) {
        int n = 0;
        for (const LogEntry& e : log.Entries()) n += e.message.rfind("Navigation mesh of scene", 0) == 0;
        return n;
    }
    NavMeshSurface* surface = nullptr;
    GameObject* entrance = nullptr;
};

TEST_F(LevelNavigationTest, TheMeshCoversTheLevelRoundItsObstaclesUntilTheLevelGoes) {
    const Vec3 square(0.f, 0.f, 0.f), portalTile = kStart + Vec3(0.f, 0.f, 4.f * kTileLength + 5.f);
    NavMeshPath path;
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(portalTile, hit, 1.f)) << "no level yet";

    LogCapture builds;
    ASSERT_TRUE(generator->Generate(0, 4, 2, kStart, kBackPortal, entrance));
    Frames(2);
    EXPECT_EQ(Builds(builds), 1) << "one build for the level and the entrance going";
    ASSERT_TRUE(NavMesh::CalculatePath(square, portalTile, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete) << "from the town to the end portal";
    EXPECT_LT(glm::distance(path.corners.back(), portalTile), 0.05f);
    EXPECT_GT(path.Length(), portalTile.z - square.z - 0.01f);
    for (Tile* tile : Tiles()) {
        const GameObject* group = GroupOn(tile);
        if (!group) continue;
        const Vec3 crate = group->transform()->Find("Crate")->Position();
        EXPECT_FALSE(NavMesh::SamplePosition(Vec3(crate.x, 0.f, crate.z), hit, 0.2f))
            << "inside the crate of " << group->Name();
    }

    builds.Clear();
    Step(Player(Vec3(0.f)), kStart + kBackPortal);  // inside a frame, where destruction waits for its end
    EXPECT_EQ(Builds(builds), 1) << "one build for the level going and the entrance coming back";
    EXPECT_TRUE(surface->HasMesh());
    EXPECT_FALSE(NavMesh::SamplePosition(portalTile, hit, 1.f)) << "the level's floor is gone";
    EXPECT_TRUE(NavMesh::SamplePosition(square, hit, 0.1f)) << "the town's is not";
}

}  // namespace
}  // namespace qv
