// Hired workers in the real town, booted headless: the player earns the price, buys a worker at its
// price tag, lets go of the joystick, and the money keeps rising as the worker carries wheat from the
// field to the bank. At the next start the worker is hired again and goes back to work. Standing in
// its way anywhere on its round never holds it up for ever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "gameplay/economy/Unlocker.h"
#include "gameplay/inventory/InventoryManager.h"
#include "gameplay/workers/WorkerAssigner.h"
#include "gameplay/workers/WorkerMover.h"
#include "tests/scenarios/Town.h"

namespace qv {
namespace {

constexpr Vec2 kWorkerTag{-4.5f, -8.f};
constexpr Vec3 kLoadPoint{0.f, 0.f, -8.f};
constexpr Vec3 kUnloadPoint{0.f, 0.f, 4.3f};

class Workers : public test::TownTest {
  protected:
    // Steers with the joystick straight to a point and lets go there.
    static void WalkTo(test::Scenario& s, Vec2 target) { Walk(s, target, 20.0); }
    static int Carried(test::Scenario& s, const char* who) {
        return s.Get<InventoryManager>(who)->Visible().Count();
    }
    static WorkerMover* TheWorker(test::Scenario& s) { return s.Get<WorkerMover>("Worker"); }
    static bool WaitingAt(const WorkerMover* w, const Vec3& point) {
        const Vec3 p = w->transform()->Position();
        return !w->Enabled() && glm::distance(Vec2(p.x, p.z), Vec2(point.x, point.z)) < 0.1f;
    }
    // Trips of the player's own: a back full of wheat sold at the market, forty coins a trip.
    static void Earn(test::Scenario& s, int total) {
        while (Money(s) < total) {
            const int target = Money(s) + 40;
            ASSERT_NO_FATAL_FAILURE(WalkTo(s, kFieldZone));
            ASSERT_TRUE(s.RunUntil([&] { return Carried(s, "Player") == 8; }, 20.0));
            ASSERT_NO_FATAL_FAILURE(WalkTo(s, kSquare));
            ASSERT_NO_FATAL_FAILURE(WalkTo(s, kMarketZone));
            ASSERT_TRUE(s.RunUntil([&] { return Money(s) == target; }, 10.0)) << "money " << Money(s);
        }
    }
    static Unlocker* HireTag(test::Scenario& s) { return s.Get<Unlocker>("Hire Field Worker"); }
};

TEST_F(Workers, ABoughtWorkerEarnsWithoutTheJoystickAndIsBackAtWorkAfterARestart) {
    {
        test::Scenario s({.dataDir = dataDir});
        ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
        EXPECT_EQ(TheWorker(s), nullptr) << "nobody hired yet";
        ASSERT_NO_FATAL_FAILURE(Earn(s, 120));
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, kWorkerTag));
        ASSERT_TRUE(s.RunUntil([&] { return TheWorker(s) != nullptr; }, 5.0)) << "money " << Money(s);
        EXPECT_EQ(Money(s), 0) << "the price was 120";
        ASSERT_NE(HireTag(s), nullptr) << "another hand can be hired";
        EXPECT_EQ(HireTag(s)->RequiredResource(), 300) << "for more";
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, Vec2(-3.f, 3.f)));  // out of everyone's way, and hands off

        // The worker loads at the field, carries a pile on its back to the bank, and is paid there.
        int mostCarried = 0;
        ASSERT_TRUE(s.RunUntil(
            [&] {
                mostCarried = std::max(mostCarried, Carried(s, "Worker"));
                return Money(s) >= 60;
            },
            60.0))
            << "money " << Money(s);
        EXPECT_EQ(mostCarried, 6) << "a full pile each trip";
        EXPECT_EQ(Money(s) % 5, 0) << "paid per sheaf";
        s.Quit();
    }
    {
        test::Scenario s({.dataDir = dataDir});  // the next start
        ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
        WorkerMover* worker = TheWorker(s);
        ASSERT_NE(worker, nullptr) << "hired again from the saved purchase";
        ASSERT_NE(HireTag(s), nullptr);
        EXPECT_EQ(HireTag(s)->RequiredResource(), 300);
        const int start = Money(s);
        EXPECT_GE(start, 60);
        ASSERT_TRUE(s.RunUntil([&] { return WaitingAt(worker, kLoadPoint); }, 20.0)) << "back to the field";
        ASSERT_TRUE(s.RunUntil([&] { return Money(s) >= start + 30; }, 40.0)) << "and earning again";
    }
}

// Wherever the player stands on the worker's round, the worker completes the round: it steers round
// the player where there is room and nudges the player aside where there is not. It never leaves the
// mesh or cuts through a building on the way.
TEST_F(Workers, ThePlayerStandingInTheWayNeverHoldsTheWorkerUpForEver) {
    test::Scenario s({.dataDir = dataDir});
    ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
    NavMeshPath round;
    ASSERT_TRUE(NavMesh::CalculatePath(kLoadPoint, kUnloadPoint, round));
    ASSERT_EQ(round.status, NavPathStatus::Complete);
    std::vector<Vec2> spots = {Vec2(kLoadPoint.x, kLoadPoint.z), Vec2(kUnloadPoint.x, kUnloadPoint.z)};
    for (size_t i = 1; i + 1 < round.corners.size(); ++i)
        spots.emplace_back(round.corners[i].x, round.corners[i].z);
    if (spots.size() < 3u) spots.push_back(0.5f * (spots[0] + spots[1]));  // a straight way: its middle

    s.Get<WorkerAssigner>("Field Worker Job")->Assign();
    WorkerMover* worker = TheWorker(s);
    ASSERT_NE(worker, nullptr);
    std::vector<Collider*> touching;
    for (const Vec2& spot : spots) {
        SCOPED_TRACE(testing::Message() << "the player at " << spot.x << ", " << spot.y);
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, spot));
        bool loaded = false, unloaded = false;
        ASSERT_TRUE(s.RunUntil(
            [&] {
                loaded = loaded || WaitingAt(worker, kLoadPoint);
                unloaded = unloaded || WaitingAt(worker, kUnloadPoint);
                const Vec3 p = worker->transform()->Position();
                NavMeshHit ground;
                EXPECT_TRUE(NavMesh::SamplePosition(p, ground, 0.05f))
                    << "off the mesh at " << p.x << ", " << p.z;
                Physics::OverlapSphere(p + Vec3(0.f, 0.9f, 0.f), 0.3f, touching, kAllLayers,
                                       QueryTriggers::Ignore);
                for (Collider* c : touching)
                    EXPECT_TRUE(c->AttachedRigidBody()) << "inside " << c->gameObject()->Name();
                return loaded && unloaded;
            },
            45.0))
            << (loaded ? "it never unloaded" : "it never loaded");
    }
}

}  // namespace
}  // namespace qv
