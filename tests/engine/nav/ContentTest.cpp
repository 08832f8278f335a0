// Navigation authored in a scene file: the surface's settings, marks with areas, agents and obstacles
// with their fields, a mesh that is there as soon as the scene has loaded, and a rebuild bound to an
// event.
#include <gtest/gtest.h>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodRegistry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "tests/support/TempContent.h"

namespace qv {
namespace {

// Yard's mark reaches its children, so Ground needs none, while Pond's own mark replaces it for
// that box. Ground's top is at y = 0 (-0.5 plus half its height of 1), and Pond covers x and z
// from 3 to 7, up to 0.1. The names, types and fields here are repeated as strings and numbers in
// the checks below, so change both together.
const char* kYard = R"({
  "objects": [
    { "name": "Navigation", "components": [ { "type": "NavMeshSurface", "_agentRadius": 0.3, "_agentHeight": 1.8,
        "_agentMaxClimb": 0.3, "_agentMaxSlope": 40, "_cellSize": 0.15, "_cellHeight": 0.05, "_minRegionArea": 1,
        "_collectObjects": "Marked", "_boundsCenter": [0, 0, 0], "_boundsSize": [30, 0, 30] } ] },
    { "name": "Yard", "components": [ { "type": "NavMeshSource", "_area": "Walkable", "_includeChildren": true } ],
      "children": [
        { "name": "Ground", "transform": { "position": [0, -0.5, 0] },
          "components": [ { "type": "BoxCollider", "_size": [20, 1, 20] } ] },
        { "name": "Pond", "transform": { "position": [5, 0.05, 5] },
          "components": [ { "type": "BoxCollider", "_size": [4, 0.1, 4] },
                          { "type": "NavMeshSource", "_area": "NotWalkable", "_includeChildren": false } ] } ] },
    { "name": "Walker", "transform": { "position": [-5, 0, -5] },
      "components": [ { "type": "NavMeshAgent", "_speed": 2.5, "_acceleration": 6, "_angularSpeed": 240,
                        "_stoppingDistance": 0.5, "_radius": 0.3, "_height": 1.8, "_baseOffset": 0.1,
                        "_avoidance": false, "_updatePosition": true, "_updateRotation": false } ] },
    { "name": "Post", "components": [ { "type": "NavMeshObstacle", "_radius": 0.6, "_height": 1.5 } ] }
  ]
})";

TEST(NavContent, ASceneFileBringsItsMeshAgentsAndObstacles) {
    // Order matters: the file is written, the preparer installed and the build list set before
    // LoadScene(0), whose index points into that list.
    test::TempContent content;
    content.Write("scenes/Yard.scene.json", kYard);
    Engine engine;
    Content::InstallPreparer();
    engine.Scenes().SetBuildList({{"Yard", "scenes/Yard.scene.json", {}}});
    // Starts just before the load, so the count holds what loading logged and nothing of the
    // setup.
    LogCapture log;
    engine.Scenes().LoadScene(0);
    // The message is evaluated only when the check fails, and then at least one entry exists for
    // front() to return.
    ASSERT_EQ(log.Count(LogLevel::Error), 0u) << log.Entries().front().message;

    auto* surface = GameObject::Find("Navigation")->GetComponent<NavMeshSurface>();
    EXPECT_TRUE(surface->HasMesh()) << "built once the scene was in, before any frame";
    EXPECT_FLOAT_EQ(surface->CellSize(), 0.15f);
    EXPECT_EQ(surface->BoundsSize(), Vec3(30, 0, 30));
    EXPECT_EQ(GameObject::Find("Yard/Pond")->GetComponent<NavMeshSource>()->Area(), NavArea::NotWalkable);
    NavMeshHit hit;
    // The pond's edge is 2 from its centre, so a search of 0.5 can't reach the walkable ground
    // around it.
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(5.f, 0.1f, 5.f), hit, 0.5f)) << "nothing to walk on the pond";

    auto* agent = GameObject::Find("Walker")->GetComponent<NavMeshAgent>();
    EXPECT_FLOAT_EQ(agent->Speed(), 2.5f);
    EXPECT_FLOAT_EQ(agent->StoppingDistance(), 0.5f);
    EXPECT_FALSE(agent->Avoidance());
    EXPECT_FALSE(agent->UpdateRotation());
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_NEAR(agent->transform()->Position().y, 0.1f, 1e-4f) << "standing _baseOffset above the ground";
    EXPECT_FLOAT_EQ(GameObject::Find("Post")->GetComponent<NavMeshObstacle>()->Radius(), 0.6f);
    // Looked up by the strings an event in a scene would carry, so renaming the class or the
    // method breaks such content, and this check, without a compile error.
    EXPECT_NE(MethodRegistry::Find("NavMeshSurface", "Build"), nullptr) << "content can ask for a rebuild";
}

}  // namespace
}  // namespace qv
