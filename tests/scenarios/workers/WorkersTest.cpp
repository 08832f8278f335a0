// Hired workers in the real town, booted headless: the player earns the price, buys a worker at its
// price tag, lets go of the joystick, and the money keeps rising as the worker carries wheat from the
// field to the bank. At the next start the worker is hired again and goes back to work. Standing in
// its way anywhere on its round never holds it up for ever.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UIText.h"
#include "gameplay/actors/QuorviaMover.h"
#include "gameplay/inventory/InventoryManager.h"
#include "gameplay/workers/WorkerAssigner.h"
#include "gameplay/workers/WorkerMover.h"
#include "tests/scenarios/Scenario.h"

namespace qv {
namespace {
namespace fs = std::filesystem;

constexpr int kTownIndex = 1;
constexpr Vec2 kTouch{640.f, 200.f};
constexpr float kDrag = 120.f;

// Points of the town (x, z).
constexpr Vec2 kFieldZone{0.f, -8.f};
constexpr Vec2 kSquare{0.f, 0.f};
constexpr Vec2 kMarketZone{-10.4f, 0.f};
constexpr Vec2 kWorkerTag{-4.5f, -8.f};
constexpr Vec3 kLoadPoint{0.f, 0.f, -8.f};
constexpr Vec3 kUnloadPoint{10.8f, 0.f, 0.f};

class Workers : public ::testing::Test {
  protected:
    static std::string FreshDir() {
        static std::atomic<int> n{0};
        const fs::path dir = fs::temp_directory_path() /
                             ("qv-workers-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        fs::remove_all(dir);
        fs::create_directories(dir);
        return dir.string();
    }
    void TearDown() override { fs::remove_all(dataDir); }

    static void WaitForTown(test::Scenario& s) {
        ASSERT_TRUE(s.RunUntil(
            [] {
                const Scene* active = Engine::Instance().Scenes().GetActiveScene();
                return active && active->BuildIndex() == kTownIndex && GameObject::Find("Player");
            },
            60.0))
            << "the boot scene never opened the town";
        s.RunFor(0.5);
    }
    static Vec2 Where(test::Scenario& s) {
        const Vec3 p = s.Find("Player")->transform()->Position();
        return Vec2(p.x, p.z);
    }
    // Steers with the joystick straight to a point, re-aiming every frame, and lets go there.
    static void WalkTo(test::Scenario& s, Vec2 target) {
        s.Press(kTouch);
        s.Step();
        const bool arrived = s.RunUntil(
            [&] {
                const Vec2 to = target - Where(s);
                if (glm::length(to) < 0.2f) return true;
                s.DragTo(kTouch + glm::normalize(to) * kDrag);
                return false;
            },
            20.0);
        s.Release();
        s.Step(3);
        ASSERT_TRUE(arrived) << "stuck at " << Where(s).x << ", " << Where(s).y;
    }
    static int Money(test::Scenario& s) {
        const UIText* amount = s.Get<UIText>("Money Counter/Amount");
        return amount ? std::stoi(amount->Text()) : -1;
    }
    static int Carried(test::Scenario& s, const char* who) {
        return s.Get<InventoryManager>(who)->Visible().Count();
    }
    static WorkerMover* TheWorker(test::Scenario& s) { return s.Get<WorkerMover>("Worker"); }
    static bool WaitingAt(const WorkerMover* w, const Vec3& point) {
        const Vec3 p = w->transform()->Position();
        return !w->Enabled() && glm::distance(Vec2(p.x, p.z), Vec2(point.x, point.z)) < 0.1f;
    }
    // One trip of the player's own: a back full of wheat sold at the market.
    static void EarnForty(test::Scenario& s) {
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, kFieldZone));
        ASSERT_TRUE(s.RunUntil([&] { return Carried(s, "Player") == 8; }, 20.0));
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, kSquare));
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, kMarketZone));
        ASSERT_TRUE(s.RunUntil([&] { return Money(s) == 40; }, 10.0)) << "money " << Money(s);
    }

    std::string dataDir = FreshDir();
};

TEST_F(Workers, ABoughtWorkerEarnsWithoutTheJoystickAndIsBackAtWorkAfterARestart) {
    {
        test::Scenario s({.dataDir = dataDir});
        ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
        EXPECT_EQ(TheWorker(s), nullptr) << "nobody hired yet";
        ASSERT_NO_FATAL_FAILURE(EarnForty(s));
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, kWorkerTag));
        ASSERT_TRUE(s.RunUntil([&] { return TheWorker(s) != nullptr; }, 5.0)) << "money " << Money(s);
        EXPECT_EQ(Money(s), 0) << "the price was 40";
        EXPECT_EQ(s.Find("Hire Field Worker"), nullptr) << "the price tag is gone";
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
        EXPECT_EQ(s.Find("Hire Field Worker"), nullptr);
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
    ASSERT_GE(spots.size(), 3u) << "the way to the bank bends round the well";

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
