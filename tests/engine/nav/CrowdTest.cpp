// Agents of one scene sharing the crowd: passing each other, steering round obstacles, coming and going
// while the others walk, and more of them than the crowd first holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/nav/NavFixture.h"
#include "tests/support/VecAssert.h"

namespace qv {
namespace {

class CrowdTest : public test::NavTest {
  protected:
    CrowdTest() { Ground(); }
    // Measured on the ground plane: the radii it is compared with are horizontal, so a difference
    // in height mustn't count as distance.
    static float Apart(const NavMeshAgent* a, const Vec3& b) {
        const Vec3 d = a->transform()->Position() - b;
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
    static bool Arrived(const NavMeshAgent* a) { return a->RemainingDistance() < 0.1f; }
};

TEST_F(CrowdTest, TwoAgentsWalkingHeadOnPassWithoutOverlapping) {
    NavMeshAgent* west = Agent("West", Vec3(-8.f, 0.f, 0.f));
    // The 0.05 to the side keeps the meeting from being perfectly symmetric, where neither side
    // would be the better one to pass on.
    NavMeshAgent* east = Agent("East", Vec3(8.f, 0.f, 0.05f));
    ASSERT_TRUE(west->SetDestination(Vec3(8.f, 0.f, 0.f)));
    ASSERT_TRUE(east->SetDestination(Vec3(-8.f, 0.f, 0.f)));
    float closest = 100.f;
    ASSERT_TRUE(RunUntil(
        [&] {
            closest = std::min(closest, Apart(west, east->transform()->Position()));
            return Arrived(west) && Arrived(east);
        },
        15.f));
    EXPECT_GT(closest, 0.8f - 0.05f) << "two radii of 0.4, give or take the crowd's last push";
}

TEST_F(CrowdTest, AnObstacleIsSteeredAroundUnlessTheAgentAvoidsNothing) {
    // Left at the origin, right on the line from x = -6 to x = 6 that both agents walk.
    GameObject* post = GameObject::Create("Player");
    post->AddComponent<NavMeshObstacle>()->SetRadius(0.5f);
    for (bool avoidance : {true, false}) {
        SCOPED_TRACE(avoidance ? "avoiding" : "avoiding nothing");
        NavMeshAgent* agent = Agent("Walker", Vec3(-6.f, 0.f, 0.f));
        agent->SetAvoidance(avoidance);
        ASSERT_TRUE(agent->SetDestination(Vec3(6.f, 0.f, 0.f)));
        float closest = 100.f;
        ASSERT_TRUE(RunUntil(
            [&] {
                closest = std::min(closest, Apart(agent, Vec3(0.f)));
                return Arrived(agent);
            },
            10.f));
        if (avoidance) {
            // 0.9 is the obstacle's radius of 0.5 plus the agent's 0.4, with 0.1 of slack. Without
            // avoidance the straight line runs through the obstacle's centre, so the closest
            // approach is near 0.
            EXPECT_GT(closest, 0.9f - 0.1f);
        } else {
            EXPECT_LT(closest, 0.3f);
        }
        test::ExpectVecNear(post->transform()->Position(), Vec3(0.f));  // nobody pushes an obstacle
        Object::Destroy(agent->gameObject());
        // Destroy takes effect at the end of a frame; this one clears the agent away before the
        // next pass starts another at the same spot.
        Frames(1);
    }
}

TEST_F(CrowdTest, AgentsRemovedWhileTheCrowdRunsLeaveTheOthersOnTheirWay) {
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 12; ++i) {
        // Twelve lanes, 2 apart, from z = -11 to z = 11, each walked from west to east.
        const float z = -11.f + 2.f * static_cast<float>(i);
        agents.push_back(Agent("Agent " + std::to_string(i), Vec3(-15.f, 0.f, z)));
        ASSERT_TRUE(agents.back()->SetDestination(Vec3(15.f, 0.f, z)));
    }
    Frames(40);
    // Three ways to leave the crowd in mid-walk: object destroyed, component disabled, object made
    // inactive.
    Object::Destroy(agents[2]->gameObject());
    agents[5]->SetEnabled(false);
    agents[7]->gameObject()->SetActive(false);
    Frames(1);
    // Newcomers take the freed places in the crowd; they inherit nobody's path.
    NavMeshAgent* newcomer = Agent("Newcomer", Vec3(0.f, 0.f, 17.f));
    Frames(1);
    EXPECT_FALSE(newcomer->HasPath());
    EXPECT_EQ(glm::length(newcomer->Velocity()), 0.f);
    Object::Destroy(agents[9]->gameObject());  // at the end of this frame, between two crowd steps
    agents[7]->gameObject()->SetActive(true);  // back where it was, without its path
    EXPECT_FALSE(agents[7]->HasPath());
    // z = 3 is agent 7's own lane: -11 + 2 x 7.
    ASSERT_TRUE(agents[7]->SetDestination(Vec3(15.f, 0.f, 3.f)));
    // Leaves out 5, which is disabled, and 2 and 9, which are destroyed: their pointers are still
    // in the vector but mustn't be used any more.
    const std::vector<int> walking = {0, 1, 3, 4, 6, 7, 8, 10, 11};
    ASSERT_TRUE(RunUntil(
        [&] {
            return std::all_of(walking.begin(), walking.end(), [&](int i) { return Arrived(agents[i]); });
        },
        20.f));
    for (int i : walking) EXPECT_NEAR(At(agents[i]).x, 15.f, 0.15f) << agents[i]->gameObject()->Name();
    // It stands 6 from the nearest lane, so any movement would come from a path or speed left over
    // in its place.
    test::ExpectVecNear(At(newcomer), Vec3(0.f, 0.f, 17.f), 1e-3f);
}

TEST_F(CrowdTest, TheCrowdGrowsForMoreAgentsWithoutLosingAnyPath) {
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 70; ++i) {
        // Ten columns 3.8 apart and seven rows 2 apart. The frame after each agent keeps the
        // earlier ones walking, so the crowd has to grow while it is in use.
        const float x = -17.f + static_cast<float>(i % 10) * 3.8f,
                    z = -17.f + static_cast<float>(i / 10) * 2.f;
        agents.push_back(Agent("Agent " + std::to_string(i), Vec3(x, 0.f, z)));
        ASSERT_TRUE(agents.back()->SetDestination(Vec3(x, 0.f, z + 16.f)));
        ASSERT_TRUE(agents.back()->IsOnNavMesh());
        Frames(1);
    }
    // Even the first agent has walked only 70 frames, at most 4.1 of its 16, so all are still on
    // their way here.
    for (NavMeshAgent* a : agents) EXPECT_TRUE(a->HasPath());
    ASSERT_TRUE(RunUntil([&] { return std::all_of(agents.begin(), agents.end(), Arrived); }, 30.f));
}

}  // namespace
}  // namespace qv
