// One agent on a mesh built in code: paths round walls, what it reports on the frame a destination is
// set, braking, destinations it cannot reach, and being moved by code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/engine/nav/NavFixture.h"
#include "tests/support/VecAssert.h"

namespace qv {
namespace {

using test::NavTest;

// A 16-wide wall across the middle of the ground: from z = -6 to z = +6 the way leads round an end.
class WallTest : public NavTest {
  protected:
    // The base constructor has already made the level root that Box hangs things under. The wall
    // covers x from -8 to 8 and z from -0.5 to 0.5, which Clearance repeats as its half sizes.
    WallTest() {
        Ground();
        Box("Wall", Vec3(0.f, 1.f, 0.f), Vec3(16.f, 2.f, 1.f));
    }
    // How far the agent's centre keeps from the wall's footprint.
    static float Clearance(const Vec3& p) {
        // Each axis counts only what lies beyond the wall's half size, so a point over the
        // footprint gives 0. At (8.3, 0, 0.9) dx is 0.3 and dz 0.4, which makes 0.5. Height is
        // ignored.
        const float dx = std::max(std::fabs(p.x) - 8.f, 0.f), dz = std::max(std::fabs(p.z) - 0.5f, 0.f);
        return std::sqrt(dx * dx + dz * dz);
    }
};

TEST_F(WallTest, WalksRoundTheWallAndKnowsHowFarOnTheFrameTheDestinationIsSet) {
    NavMeshAgent* agent = Agent("Walker", Vec3(0.f, 0.f, -6.f));
    ASSERT_TRUE(agent->SetDestination(Vec3(0.f, 0.f, 6.f)));
    EXPECT_TRUE(agent->HasPath());
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
    NavMeshPath path;
    ASSERT_TRUE(agent->GetPath(path));
    ASSERT_GE(path.corners.size(), 3u) << "it turns at an end of the wall";
    // Taken before walking, since the corners are compared with the way the agent faces at the
    // end.
    const Vec3 lastLeg = glm::normalize(path.corners.back() - path.corners[path.corners.size() - 2]);
    // Round an end of the wall and back: 2 x sqrt(8.4^2 + 6^2) less what cutting the corner saves.
    const float remaining = agent->RemainingDistance();
    // The straight line through the wall would be 12, so the lower bound proves the detour. The
    // estimate above gives 20.6, with 8.4 being half the wall plus the agent's radius of 0.4.
    EXPECT_GT(remaining, 20.f);
    EXPECT_LT(remaining, 21.5f);
    EXPECT_NEAR(remaining, path.Length(), 1e-3f);

    float closest = 100.f;
    ASSERT_TRUE(RunUntil(
        [&] {
            // RunUntil calls this before each frame and once more at the end, so the smallest
            // clearance is sampled all along the walk.
            closest = std::min(closest, Clearance(At(agent)));
            return agent->RemainingDistance() < 0.05f;
        },
        15.f));
    EXPECT_GT(closest, 0.4f - 0.1f) << "its radius never reaches into the wall";
    // Slightly wider than the 0.05 of remaining distance at which the walk was called finished.
    test::ExpectVecNear(At(agent), Vec3(0.f, 0.f, 6.f), 0.06f);
    EXPECT_FLOAT_EQ(At(agent).y, 0.f) << "it stands on the ground, not a voxel above it";
    // A dot product of 0.98 allows about 11 degrees between the two directions.
    EXPECT_GT(glm::dot(agent->transform()->Forward(), lastLeg), 0.98f) << "it faces where it walked";
}

TEST_F(WallTest, StoppingDistanceBrakesShortOfTheEndAndKeepsThePath) {
    NavMeshAgent* agent = Agent("Walker", Vec3(-12.f, 0.f, -6.f));
    agent->SetStoppingDistance(2.f);
    ASSERT_TRUE(agent->SetDestination(Vec3(-12.f, 0.f, -16.f)));
    // Ten units at 3.5 per second take about three seconds, so six leave it time to come to rest.
    Frames(6 * 60);
    EXPECT_TRUE(agent->HasPath());
    EXPECT_LE(agent->RemainingDistance(), 2.f);
    // Braking starts with 2 left and uses 3.5^2 / 16 = 0.77, so it should rest with about 1.23 to
    // go, between the two bounds.
    EXPECT_GT(agent->RemainingDistance(), 1.f) << "braking at 8 per second squared from 3.5 takes 0.77";
    EXPECT_LT(glm::length(agent->Velocity()), 1e-3f);
}

TEST_F(WallTest, DestinationsOffTheMeshEndAtTheNearestPointThatCanBeReached) {
    Box("Crate", Vec3(12.f, 1.f, -10.f), Vec3(2.f, 2.f, 2.f));
    // A pen closed on all sides: its floor is mesh, but no way leads in.
    Box("Pen N", Vec3(-12.f, 1.f, 14.f), Vec3(6.f, 2.f, 0.5f));
    Box("Pen S", Vec3(-12.f, 1.f, 8.f), Vec3(6.f, 2.f, 0.5f));
    Box("Pen W", Vec3(-15.f, 1.f, 11.f), Vec3(0.5f, 2.f, 6.f));
    Box("Pen E", Vec3(-9.f, 1.f, 11.f), Vec3(0.5f, 2.f, 6.f));
    struct Case {
        const char* what;
        Vec3 target;
        NavPathStatus status;
        Vec3 end;
        float tolerance;
    };
    // The expected ends keep the radius of 0.4 from what is in the way: the crate's side at z =
    // -11 gives -11.4, the ground's edge at -20 gives -19.6, the pen's outer face at 7.75 gives
    // 7.35. A target moved onto the nearest mesh still counts as Complete; the pen's floor is mesh
    // that no path enters, hence Partial.
    const Case cases[] = {
        {"inside a crate: beside it", Vec3(12.f, 0.f, -10.f), NavPathStatus::Complete,
         Vec3(12.f, 0.f, -11.4f), 0.5f},
        {"past the ground's edge: at the edge", Vec3(12.f, 0.f, -24.f), NavPathStatus::Complete,
         Vec3(12.f, 0.f, -19.6f), 0.3f},
        {"high above the ground: below", Vec3(12.f, 6.f, -14.f), NavPathStatus::Complete,
         Vec3(12.f, 0.f, -14.f), 0.1f},
        {"inside the closed pen: outside its nearest wall", Vec3(-12.f, 0.f, 9.f), NavPathStatus::Partial,
         Vec3(-12.f, 0.f, 7.35f), 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshAgent* agent = Agent(c.what, Vec3(4.f, 0.f, -6.f));
        ASSERT_TRUE(agent->SetDestination(c.target));
        EXPECT_EQ(agent->PathStatus(), c.status);
        // Destination() reports the point the path really ends at, not the one asked for.
        test::ExpectVecNear(agent->Destination(), c.end, c.tolerance);
        ASSERT_TRUE(RunUntil([&] { return agent->RemainingDistance() < 0.05f; }, 20.f));
        test::ExpectVecNear(At(agent), c.end, c.tolerance + 0.06f);
        // Takes the finished agent out of the level before the next case puts a new one at the
        // same start.
        agent->gameObject()->SetActive(false);
    }
}

TEST_F(WallTest, ADestinationFarFromAnyMeshIsRefusedOnceInTheLogAndTheAgentStandsStill) {
    NavMeshAgent* agent = Agent("Walker", Vec3(4.f, 0.f, -6.f));
    ASSERT_TRUE(agent->SetDestination(Vec3(4.f, 0.f, 6.f)));
    Frames(10);
    // The agent is moving here, at about 1.33 after ten frames of speeding up at 8 per second
    // squared. Braking from that would carry it some 0.11 further, so the tolerance of 0.05 below
    // means a refused destination stops it short of a normal braking run.
    const Vec3 before = At(agent);
    LogCapture log;
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(agent->SetDestination(Vec3(500.f, 0.f, 500.f)));
        Frames(1);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "said once, not every frame";
    EXPECT_TRUE(log.Contains("far from the navigation mesh"));
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Invalid);
    // Infinity keeps a test such as "remaining < 0.05" false for a refused destination. After
    // ResetPath the distance is 0 instead.
    EXPECT_EQ(agent->RemainingDistance(), std::numeric_limits<float>::infinity()) << "it never arrives";
    Frames(30);
    test::ExpectVecNear(At(agent), before, 0.05f);
    EXPECT_TRUE(agent->SetDestination(Vec3(4.f, 0.f, 6.f))) << "and it goes again when it can";
}

// A chaser asks for the same point every frame: it keeps walking its path, and the remaining distance
// stays right. Asked again after a reset or after being moved by code, the same point is planned anew.
TEST_F(WallTest, AskingAgainForTheSamePointKeepsWalkingAndAResetOrAMovePlansAnew) {
    NavMeshAgent* agent = Agent("Walker", Vec3(0.f, 0.f, -6.f));
    const Vec3 goal(0.f, 0.f, 6.f);
    ASSERT_TRUE(agent->SetDestination(goal));
    const float first = agent->RemainingDistance();
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(agent->SetDestination(goal));
        Frames(1);
    }
    // A second from rest, reaching 3.5 at 8 per second squared: 3.5 - 3.5^2 / 16 walked.
    EXPECT_NEAR(first - agent->RemainingDistance(), 2.73f, 0.15f) << "on its way all along";
    NavMeshPath path;
    ASSERT_TRUE(agent->GetPath(path));
    // The path starts where the agent is now, not where it was planned from.
    test::ExpectVecNear(path.corners.front(), At(agent), 0.05f);

    agent->ResetPath();
    EXPECT_FALSE(agent->HasPath());
    // The goal equals the last one, so a check for "same point, keep walking" must not survive the
    // reset, or the agent would be left without a path.
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_TRUE(agent->HasPath());
    EXPECT_GT(agent->RemainingDistance(), 1.f);

    agent->transform()->SetPosition(Vec3(0.f, 0.f, 12.f));  // beyond the wall, past the goal
    // The agent takes up a position written to its transform during a frame, so one must run
    // before the goal is asked for again.
    Frames(1);
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_NEAR(agent->RemainingDistance(), 6.f, 0.3f) << "from where it was put, straight back";
    ASSERT_TRUE(RunUntil([&] { return agent->RemainingDistance() < 0.05f; }, 10.f));
    test::ExpectVecNear(At(agent), goal, 0.06f);
}

TEST_F(WallTest, ResetPathStopsAtOnceAndIsStoppedBrakesKeepingThePath) {
    NavMeshAgent* agent = Agent("Walker", Vec3(12.f, 0.f, -16.f));
    ASSERT_TRUE(agent->SetDestination(Vec3(12.f, 0.f, 16.f)));
    Frames(60);
    agent->SetIsStopped(true);
    // Braking from 3.5 at 8 per second squared takes under half a second, so a full second is
    // ample.
    Frames(60);
    EXPECT_LT(glm::length(agent->Velocity()), 1e-3f);
    EXPECT_TRUE(agent->HasPath());
    const float left = agent->RemainingDistance();
    Frames(30);
    EXPECT_NEAR(agent->RemainingDistance(), left, 1e-4f) << "stopped means staying";
    agent->SetIsStopped(false);
    Frames(30);
    EXPECT_LT(agent->RemainingDistance(), left - 1.f) << "and it walks on";

    agent->ResetPath();
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0.f);
    // No frame has run since the reset: the speed drops to exactly zero at once, where
    // SetIsStopped needs frames to brake.
    EXPECT_EQ(glm::length(agent->Velocity()), 0.f) << "it stops where it is";
    const Vec3 here = At(agent);
    Frames(30);
    test::ExpectVecNear(At(agent), here, 1e-4f);
}

TEST_F(WallTest, MovingTheTransformFromCodeMovesTheAgentThereOnItsWay) {
    NavMeshAgent* agent = Agent("Walker", Vec3(-12.f, 0.f, -16.f));
    ASSERT_TRUE(agent->SetDestination(Vec3(-12.f, 0.f, 16.f)));
    Frames(10);
    agent->transform()->SetPosition(Vec3(12.f, 3.f, 4.f));  // above the ground, north of the wall
    Frames(1);
    EXPECT_NEAR(At(agent).x, 12.f, 0.1f);
    EXPECT_NEAR(At(agent).y, 0.f, 1e-4f) << "put on the ground";
    // Both points lie north of the wall, so the way is one straight line: 24 across and 12 along,
    // about 26.8.
    EXPECT_NEAR(agent->RemainingDistance(), std::hypot(24.f, 12.f), 0.05f) << "planned anew from there";
    ASSERT_TRUE(agent->Warp(Vec3(-12.f, 0.f, 10.f)));
    // Warp keeps the destination and plans again without a frame in between: from z = 10 to 16
    // leaves 6.
    EXPECT_NEAR(agent->RemainingDistance(), 6.f, 0.05f);
    EXPECT_FALSE(agent->Warp(Vec3(300.f, 0.f, 0.f))) << "nowhere near the mesh";
    // Arriving also shows that the failed Warp left both the agent and its path as they were.
    ASSERT_TRUE(RunUntil([&] { return agent->RemainingDistance() < 0.05f; }, 5.f));
}

TEST_F(WallTest, AnAgentOffTheMeshSaysSoOnceAndStandsStillUntilItIsPutOnIt) {
    // Made before the agent, so that an error logged as early as its creation is counted too.
    LogCapture log;
    NavMeshAgent* agent = Agent("Lost", Vec3(60.f, 0.f, 0.f));
    Frames(1);
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination(Vec3(0.f, 0.f, 6.f)));
    Frames(30);
    // A single line covers the refused SetDestination and all the frames spent off the mesh.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("is not on the navigation mesh"));
    test::ExpectVecNear(At(agent), Vec3(60.f, 0.f, 0.f));
    agent->transform()->SetPosition(Vec3(5.f, 0.f, -5.f));
    Frames(1);
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_TRUE(agent->SetDestination(Vec3(5.f, 0.f, -10.f)));
}

TEST_F(WallTest, FrozenTimeHoldsEveryAgent) {
    NavMeshAgent* agent = Agent("Walker", Vec3(12.f, 0.f, -16.f));
    ASSERT_TRUE(agent->SetDestination(Vec3(12.f, 0.f, 16.f)));
    Frames(10);
    // The scale is reached through a static call and not through the agent, so it has to go back
    // to 1 below before walking on can be checked.
    Time::SetTimeScale(0.f);
    const Vec3 here = At(agent);
    Frames(30);
    test::ExpectVecNear(At(agent), here);
    Time::SetTimeScale(1.f);
    Frames(10);
    // Shows that the speed outlasts the freeze as well. Going on from about 1.33, ten frames cover
    // some 0.34; starting again from rest they would cover only about 0.12.
    EXPECT_GT(At(agent).z, here.z + 0.3f);
}

// Turning to face the way it walks: never more than the angular speed allows in a frame, always the short
// way round, also from a start across the half turn and from a tilted start that code gave it.
TEST_F(NavTest, AnAgentTurnsToItsHeadingAtItsAngularSpeedTheShortWayRound) {
    struct Case {
        const char* name;
        Vec3 startEuler;  // degrees
        Vec3 towards;     // the destination, from the start
        float turnSign;   // of the yaw's change while it turns
    };
    // The third case starts at a yaw of 170 degrees and heads for about -170.4. The short way is
    // 19.6 degrees on through 180, so the yaw must grow although the target number is smaller.
    const Case cases[] = {
        {"left", Vec3(0.f), Vec3(-10.f, 0.f, 0.f), -1.f},
        {"right", Vec3(0.f), Vec3(10.f, 0.f, 0.f), 1.f},
        {"across the half turn", Vec3(0.f, 170.f, 0.f), Vec3(-1.7f, 0.f, -10.f), 1.f},
        {"tilted", Vec3(30.f, 0.f, 0.f), Vec3(10.f, 0.f, 0.f), 1.f},
    };
    Ground();
    // Yaw is 0 along +z and grows towards +x. It jumps from 180 to -180, which is why changes are
    // taken with DeltaAngle below and not by subtraction.
    const auto yaw = [](const NavMeshAgent* a) {
        const Vec3 f = a->transform()->Forward();
        return glm::degrees(std::atan2(f.x, f.z));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At a speed of 1 the agent is still on its way to a goal about 10 units off when the two
        // seconds of turning are over.
        NavMeshAgent* agent = Agent("Turner", Vec3(0.f, 0.f, -5.f), 1.f);
        agent->SetAngularSpeed(120.f);
        agent->transform()->SetEulerAngles(c.startEuler);
        Frames(1);
        ASSERT_TRUE(agent->SetDestination(At(agent) + c.towards));
        const Vec3 heading = glm::normalize(Vec3(c.towards.x, 0.f, c.towards.z));
        float last = yaw(agent);
        Quat lastRotation = agent->transform()->Rotation();
        bool faced = false;
        for (int frame = 0; frame < 120 && !faced; ++frame) {
            Frames(1);
            const float now = yaw(agent);
            const float change = math::DeltaAngle(last, now);
            const Quat rotation = agent->transform()->Rotation();
            // The dot product of two unit quaternions is the cosine of half the angle between
            // them. Its sign is dropped because q and -q are the same rotation, and it is capped
            // at 1 because rounding above that would make acos return NaN.
            const float cosHalf = std::min(1.f, std::fabs(glm::dot(lastRotation, rotation)));
            // 120 degrees a second is 2 per frame. The whole rotation is measured, so righting a
            // tilted agent has to fit in the same allowance as its yaw.
            EXPECT_LE(glm::degrees(2.f * std::acos(cosHalf)), 120.f * kFrame + 0.01f) << "frame " << frame;
            lastRotation = rotation;
            // Below this the sign of the change is only rounding.
            if (std::fabs(change) > 0.01f) {
                EXPECT_EQ(change > 0.f, c.turnSign > 0.f) << "frame " << frame;
            }
            last = now;
            // Within about 0.8 degrees. The heading is level, so a tilted agent has to be nearly
            // upright as well.
            faced = glm::dot(agent->transform()->Forward(), heading) > 0.9999f;
        }
        EXPECT_TRUE(faced);
        EXPECT_NEAR(agent->transform()->Forward().y, 0.f, 1e-4f) << "upright once it faces its way";
        Object::Destroy(agent->gameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace qv
