// Building a scene's mesh from marked geometry: what counts, areas, bounds, rebuilding when geometry
// comes, and every way a build can fail without anyone crashing or walking.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/nav/NavFixture.h"
#include "tests/support/VecAssert.h"

namespace qv {
namespace {

using test::NavTest;

// Whether the way from west to east along z = 0 runs straight (nothing in the way).
bool StraightAcross() {
    // A path with nothing in its way has just its start and its end as corners. The blocking boxes
    // in these tests leave a way round, since the ground reaches z = 20 and they end at 15 or
    // sooner, so a blocked way shows as extra corners and not as a missing path.
    NavMeshPath path;
    return NavMesh::CalculatePath(Vec3(-10.f, 0.f, 0.f), Vec3(10.f, 0.f, 0.f), path) &&
           path.corners.size() == 2;
}

TEST_F(NavTest, OnlyMarkedStaticSolidsShapeTheMeshUnlessTheSurfaceTakesAll) {
    Ground();
    // In the way, but outside the marked level, a trigger, moving with a body, or marked to be ignored.
    GameObject* loose = GameObject::Create("Loose Crate");
    loose->AddComponent<BoxCollider>()->SetSize(Vec3(2.f, 2.f, 6.f));
    GameObject* zone = Box("Zone", Vec3(3.f, 1.f, 0.f), Vec3(1.f, 2.f, 6.f));
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* cart = Box("Cart", Vec3(-3.f, 1.f, 0.f), Vec3(1.f, 2.f, 6.f));
    // Kinematic or not, a body marks the box as something that moves, which keeps it out of the
    // mesh.
    cart->AddComponent<RigidBody>()->SetIsKinematic(true);
    GameObject* bush = Box("Bush", Vec3(6.f, 1.f, 0.f), Vec3(1.f, 2.f, 6.f));
    // The box's own mark wins over the one on the level root. Ignore leaves the box out
    // altogether, while NotWalkable would cut a hole where it stands.
    bush->AddComponent<NavMeshSource>()->SetArea(NavArea::Ignore);
    ASSERT_TRUE(surface->Build());
    EXPECT_TRUE(StraightAcross());

    surface->SetCollectObjects(NavCollectObjects::All);
    ASSERT_TRUE(surface->Build());
    EXPECT_FALSE(StraightAcross()) << "the loose crate counts now";
    // With the crate gone the way is straight again, which also shows that the trigger, the cart
    // and the bush stay out when the surface takes all.
    loose->SetActive(false);
    ASSERT_TRUE(surface->Build());
    EXPECT_TRUE(StraightAcross()) << "inactive objects never count";
}

TEST_F(NavTest, ANotWalkableSlabBlocksWhereAWalkableOneIsClimbed) {
    Ground();
    GameObject* slab = Box("Slab", Vec3(0.f, 0.1f, 0.f), Vec3(2.f, 0.2f, 30.f));
    ASSERT_TRUE(surface->Build());
    EXPECT_TRUE(StraightAcross()) << "0.2 high: a step the agent climbs";
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(Vec3(0.f, 0.5f, 0.f), hit, 1.f));
    EXPECT_NEAR(hit.position.y, 0.2f, 0.06f) << "on its top, as near as the detail mesh follows it";
    // The same box as before, but its own mark now replaces the level's Walkable one. It ends at z
    // = 15 and the ground at 20, so the path turns round an end.
    slab->AddComponent<NavMeshSource>()->SetArea(NavArea::NotWalkable);
    ASSERT_TRUE(surface->Build());
    EXPECT_FALSE(StraightAcross());
}

TEST_F(NavTest, StepsUpToTheClimbAreWalkedAndHigherOnesAreNot) {
    Ground();
    Box("Step", Vec3(0.f, 0.15f, 10.f), Vec3(40.f, 0.3f, 20.f));    // z from 0, 0.3 high
    Box("Ledge", Vec3(0.f, 0.45f, -10.f), Vec3(40.f, 0.9f, 20.f));  // z to 0, 0.9 high
    NavMeshPath up, onto;
    ASSERT_TRUE(
        NavMesh::CalculatePath(Vec3(0.f, 0.f, 0.f) + Vec3(0.f, 0.3f, 5.f), Vec3(0.f, 0.f, -5.f), onto));
    EXPECT_EQ(onto.status, NavPathStatus::Partial) << "0.6 up from the step to the ledge is too much";
    NavMeshAgent* agent = Agent("Walker", Vec3(0.f, 0.3f, 5.f));
    // SetDestination accepts a goal it can reach only in part; PathStatus() is what tells the two
    // apart.
    ASSERT_TRUE(agent->SetDestination(Vec3(0.f, 0.9f, -5.f)));
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Partial);
    // The distance counts to the end of the partial path, not to the goal on the ledge, so the
    // agent does arrive.
    ASSERT_TRUE(RunUntil([&] { return agent->RemainingDistance() < 0.05f; }, 5.f));
    EXPECT_NEAR(At(agent).y, 0.3f, 1e-3f) << "it stays on the step, on its top";
}

TEST_F(NavTest, BoundsLimitTheMesh) {
    Ground();
    // Centre -10 and size 20 give x from -20 to 0. The height of 0 sets no limit, or the ground
    // would be lost too.
    surface->SetBounds(Vec3(-10.f, 0.f, 0.f), Vec3(20.f, 0.f, 40.f));  // the west half
    ASSERT_TRUE(surface->Build());
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition(Vec3(-5.f, 0.f, 0.f), hit, 0.5f));
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(5.f, 0.f, 0.f), hit, 0.5f));
}

TEST_F(NavTest, MarkedGeometryThatComesAfterTheBuildRebuildsTheMeshForWalkingAgents) {
    Ground();
    // Inactive while it is put together, so the mesh is first built without it.
    GameObject* wall = GameObject::CreateInactive("Wall");
    wall->transform()->SetParent(level->transform(), false);
    wall->transform()->SetPosition(Vec3(0.f, 1.f, 0.f));
    wall->AddComponent<BoxCollider>()->SetSize(Vec3(1.f, 2.f, 30.f));
    wall->AddComponent<NavMeshSource>();  // what comes and goes carries its own mark
    NavMeshAgent* agent = Agent("Walker", Vec3(-8.f, 0.f, 0.f));
    ASSERT_TRUE(agent->SetDestination(Vec3(8.f, 0.f, 0.f)));
    // Read after SetDestination, which has already needed the mesh, so this is the count without
    // the wall.
    const int before = surface->PolygonCount();
    EXPECT_NEAR(agent->RemainingDistance(), 16.f, 1e-3f);
    Frames(10);
    wall->SetActive(true);  // the mesh is due
    // Activating the wall only makes the rebuild due; the frame carries it out.
    Frames(1);
    EXPECT_NE(surface->PolygonCount(), before);
    EXPECT_TRUE(agent->HasPath()) << "the agent kept its destination";
    EXPECT_GT(agent->RemainingDistance(), 16.f) << "and goes round the wall now";
    // The wall ends at z = 15, so the way round is about 34 long, some 10 s at 3.5.
    ASSERT_TRUE(RunUntil([&] { return agent->RemainingDistance() < 0.05f; }, 15.f));
    EXPECT_NEAR(At(agent).x, 8.f, 0.06f);
}

TEST_F(NavTest, AFailedBuildIsLoggedAndLeavesAgentsStandingStill) {
    struct Case {
        const char* what;
        void (*arrange)(NavMeshSurface&, GameObject& level);
        const char* reason;
    };
    // Each case spoils one thing in an otherwise good level, and its reason is a piece of the
    // expected log message. Bounds that miss the geometry leave an empty volume, so they share
    // "has no size" with geometry scaled to nothing. A cell size of 0.001 would need 40000 cells
    // along each side of the ground, 1.6 billion in all.
    const Case cases[] = {
        {"no cell size", [](NavMeshSurface& s, GameObject&) { s.SetCellSize(0.f); }, "cell size"},
        {"nothing marked",
         [](NavMeshSurface&, GameObject& l) { l.GetComponent<NavMeshSource>()->SetEnabled(false); },
         "no geometry is marked"},
        {"geometry of no size",
         [](NavMeshSurface&, GameObject& l) { l.transform()->SetLocalScale(Vec3(0.f)); }, "has no size"},
        {"bounds away from the geometry",
         [](NavMeshSurface& s, GameObject&) { s.SetBounds(Vec3(500.f, 0.f, 0.f), Vec3(10.f, 0.f, 10.f)); },
         "has no size"},
        {"a huge grid", [](NavMeshSurface& s, GameObject&) { s.SetCellSize(0.001f); }, "too many cells"},
        {"all too steep",
         [](NavMeshSurface&, GameObject& l) { l.transform()->SetEulerAngles(Vec3(60.f, 0.f, 0.f)); },
         "nothing in it is walkable"},
    };
    Ground();
    // One agent lives through all the cases, so each failed build has to take away a mesh it was
    // standing on.
    NavMeshAgent* agent = Agent("Walker", Vec3(0.f, 0.f, 0.f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange(*surface, *level);
        // New for each case, so a message from an earlier one can't satisfy the check.
        LogCapture log;
        EXPECT_FALSE(surface->Build());
        EXPECT_TRUE(log.Contains(c.reason)) << (log.Entries().empty() ? "" : log.Entries().front().message);
        // A failed build drops the former mesh instead of keeping it in use.
        EXPECT_FALSE(surface->HasMesh());
        EXPECT_FALSE(agent->SetDestination(Vec3(5.f, 0.f, 5.f)));
        Frames(30);
        test::ExpectVecNear(At(agent), Vec3(0.f));
        EXPECT_EQ(agent->RemainingDistance(), std::numeric_limits<float>::infinity());
        // Back to a good level for the next case.
        surface->SetCellSize(0.2f);
        // Bounds of zero size mean no bounds. These lines undo every change the cases make; a new
        // case that touches something else needs its own line here.
        surface->SetBounds(Vec3(0.f), Vec3(0.f));
        level->GetComponent<NavMeshSource>()->SetEnabled(true);
        level->transform()->SetLocalScale(Vec3(1.f));
        level->transform()->SetEulerAngles(Vec3(0.f));
        ASSERT_TRUE(surface->Build());
        // Its own spot as destination: the agent has a path to lose in the next case and is still
        // at the origin for its check.
        ASSERT_TRUE(agent->SetDestination(Vec3(0.f)));
    }
}

// Stands outside the NavTest fixture, whose constructor would add a surface.
TEST(NavWithoutSurface, AgentsOfASceneWithoutAMeshSaySoOnce) {
    Engine engine;
    LogCapture log;
    GameObject::Create("Ground")->AddComponent<BoxCollider>()->SetSize(Vec3(20.f, 1.f, 20.f));
    auto* a = GameObject::Create("A")->AddComponent<NavMeshAgent>();
    GameObject::Create("B")->AddComponent<NavMeshAgent>();
    engine.RunFrames(30, 1.f / 60.f);
    EXPECT_FALSE(a->SetDestination(Vec3(3.f, 0.f, 0.f)));
    engine.RunFrames(30, 1.f / 60.f);
    // Two agents, 60 frames and a refused destination give one error between them: it is reported
    // for the scene, not per agent.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("has no navigation mesh"));
    EXPECT_FALSE(NavMesh::Exists());
}

}  // namespace
}  // namespace qv
