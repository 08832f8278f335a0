// Questions asked of a scene's mesh without an agent: the nearest mesh point, a walk along the surface,
// the path an agent would take.
#include <gtest/gtest.h>

#include "engine/core/DebugDraw.h"
#include "engine/core/DebugDrawList.h"
#include "engine/nav/NavMesh.h"
#include "tests/engine/nav/NavFixture.h"
#include "tests/support/VecAssert.h"

namespace qv {
namespace {

class QueryTest : public test::NavTest {
  protected:
    QueryTest() {
        Ground();
        Box("Wall", Vec3(0.f, 1.f, 0.f), Vec3(16.f, 2.f, 1.f));
    }
};

TEST_F(QueryTest, SamplePositionFindsTheNearestMeshPointWithinTheDistance) {
    NavMeshHit hit;
    // The point hangs 1 above the ground, so the distance found is purely vertical.
    ASSERT_TRUE(NavMesh::SamplePosition(Vec3(4.f, 1.f, 5.f), hit, 2.f));
    test::ExpectVecNear(hit.position, Vec3(4.f, 0.f, 5.f));
    EXPECT_NEAR(hit.distance, 1.f, 1e-4f);
    ASSERT_TRUE(NavMesh::SamplePosition(Vec3(4.f, 0.f, 0.f), hit, 2.f)) << "inside the wall";
    EXPECT_NEAR(std::fabs(hit.position.z), 0.9f, 0.11f) << "beside it, a radius off (to a cell)";
    // The nearest mesh lies about 0.9 away, beyond 0.3. The hit was filled by the query before, so
    // the next check also shows that a failed query leaves no old success behind.
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(4.f, 0.f, 0.f), hit, 0.3f));
    EXPECT_FALSE(hit.hit);
}

// A pillar in the open: the polygons round it reach over it with their bounds, but none of their points
// lies within a short distance of its middle.
TEST_F(QueryTest, SamplePositionAnswersNoWhereTheNearestPointLiesFurtherThanTheDistance) {
    // The pillar fills x and z from 7.5 to 8.5, and the mesh keeps a radius clear of that, so
    // nothing lies within 0.2 of its middle.
    Box("Pillar", Vec3(8.f, 1.f, 8.f), Vec3(1.f, 2.f, 1.f));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(8.f, 0.f, 8.f), hit, 0.2f))
        << "found " << hit.position.x << ", " << hit.position.z;
    EXPECT_FALSE(hit.hit);
    ASSERT_TRUE(NavMesh::SamplePosition(Vec3(8.f, 0.f, 8.f), hit, 1.5f));
    EXPECT_LE(std::fabs(hit.position.x - 8.f), 1.5f);
    EXPECT_LE(std::fabs(hit.position.z - 8.f), 1.5f);
    // The pillar is square, so a point beside one face is about 0.5 + 0.4 = 0.9 off on one axis
    // and may have any smaller offset on the other. The larger of the two is the one to test, with
    // a little room for the cell size.
    EXPECT_GE(std::max(std::fabs(hit.position.x - 8.f), std::fabs(hit.position.z - 8.f)), 0.85f)
        << "beside the pillar, a radius off";
}

TEST_F(QueryTest, RaycastStopsAtTheWallAndRunsFreeElsewhere) {
    NavMeshHit hit;
    // True means the ray was blocked. It runs along +z at x = 2, well inside the wall's length.
    EXPECT_TRUE(NavMesh::Raycast(Vec3(2.f, 0.f, -5.f), Vec3(2.f, 0.f, 5.f), hit));
    EXPECT_NEAR(hit.position.z, -0.9f, 0.11f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f) << "facing back along the ray";
    // The ray starts at z = -5, so a stop at -0.9 gives 5 - 0.9 = 4.1.
    EXPECT_NEAR(hit.distance, 5.f + hit.position.z, 1e-3f);
    // This ray stays on the near side of the wall. False means it got through, and the position is
    // then its end point.
    EXPECT_FALSE(NavMesh::Raycast(Vec3(-5.f, 0.f, -5.f), Vec3(5.f, 0.f, -3.f), hit));
    test::ExpectVecNear(hit.position, Vec3(5.f, 0.f, -3.f), 1e-3f);
}

TEST_F(QueryTest, CalculatePathGivesTheCornersAnAgentWouldWalk) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vec3(0.f, 0.f, -6.f), Vec3(0.f, 0.f, 6.f), path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    // The wall crosses the straight line, so at least one corner has to lie between the start and
    // the end.
    ASSERT_GE(path.corners.size(), 3u);
    test::ExpectVecNear(path.corners.front(), Vec3(0.f, 0.f, -6.f));
    test::ExpectVecNear(path.corners.back(), Vec3(0.f, 0.f, 6.f));
    NavMeshAgent* agent = Agent("Walker", Vec3(0.f, 0.f, -6.f));
    ASSERT_TRUE(agent->SetDestination(Vec3(0.f, 0.f, 6.f)));
    // The agent has not moved yet, so its remaining distance must equal the length of the path
    // from the same start.
    EXPECT_NEAR(path.Length(), agent->RemainingDistance(), 1e-3f);

    // The path still holds the corners from above, so this also checks that a failure empties it.
    EXPECT_FALSE(NavMesh::CalculatePath(Vec3(0.f, 0.f, -6.f), Vec3(0.f, 0.f, 600.f), path));
    EXPECT_EQ(path.status, NavPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(QueryTest, WithDebugDrawingOnTheMeshAndEachAgentsPathAreDrawnForTheFrame) {
    NavMeshAgent* agent = Agent("Walker", Vec3(0.f, 0.f, -6.f));
    ASSERT_TRUE(agent->SetDestination(Vec3(0.f, 0.f, 6.f)));
    Frames(1);
    DebugDrawList& shapes = engine.Service<DebugDrawList>();
    EXPECT_TRUE(shapes.triangles.empty()) << "nothing while drawing is off";
    DebugDraw::SetEnabled(true);
    Frames(1);
    // Counts are copied because the list behind the reference is filled anew by the next frame.
    const size_t triangles = shapes.triangles.size(), lines = shapes.lines.size();
    // The list holds vertices, three to a triangle, so this asks for more than 16 triangles.
    EXPECT_GT(triangles, 3u * 16u) << "every polygon, in its detail triangles";
    EXPECT_GT(lines, 0u);
    for (const DebugVertex& v : shapes.triangles)
        EXPECT_NEAR(v.position.y, 0.04f, 0.01f) << "just above the ground";
    Frames(1);
    EXPECT_EQ(shapes.triangles.size(), triangles) << "one frame's worth, not piling up";
    DebugDraw::SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(shapes.triangles.empty());
}

// Only a bare engine is made here, without the fixture's ground and wall, so there is nothing to
// build a mesh from.
TEST(NavQueryWithoutMesh, EveryQueryAnswersNo) {
    Engine engine;
    NavMeshHit hit;
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::Exists());
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0.f), hit, 10.f));
    EXPECT_FALSE(NavMesh::Raycast(Vec3(0.f), Vec3(1.f), hit));
    EXPECT_FALSE(NavMesh::CalculatePath(Vec3(0.f), Vec3(1.f), path));
}

}  // namespace
}  // namespace qv
