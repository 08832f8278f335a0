// Generated levels in the real town, booted headless with a seeded random source: the player walks to
// the gate in the north-west, steps on its stone, walks the path through the woods round whatever the
// groups put in the way and leaves through the portal at its end, which brings them back to the town
// square; or turns back early through the portal by the gate, which leaves them where they stand.
// Either way the path is gone and the gate opens again.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "gameplay/level_generation/LevelGenerationTrigger.h"
#include "gameplay/level_generation/LevelGenerator.h"
#include "gameplay/level_generation/Portal.h"
#include "tests/scenarios/Scenario.h"

namespace qv {
namespace {

constexpr int kTownIndex = 1;
constexpr Vec2 kTouch{640.f, 200.f};
constexpr float kDrag = 120.f;
constexpr Vec3 kGateStone{-21.f, 0.f, 37.5f};

class LevelScenario : public ::testing::Test {
  protected:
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
    static Vec3 Where(test::Scenario& s) { return s.Find("Player")->transform()->Position(); }
    static Vec2 Flat(const Vec3& v) { return Vec2(v.x, v.z); }

    // Steers with the joystick along the navigation mesh's way to the target, planned afresh every frame,
    // until the player is there or `until` holds; then lets go.
    static void WalkTo(test::Scenario& s, const Vec3& target, const std::function<bool()>& until = nullptr,
                       double seconds = 40.0) {
        s.Press(kTouch);
        s.Step();
        NavMeshPath path;
        const bool arrived = s.RunUntil(
            [&] {
                if (until && until()) return true;
                const Vec3 at = Where(s);
                if (!until && glm::distance(Flat(at), Flat(target)) < 0.3f) return true;
                Vec2 aim = Flat(target);
                if (NavMesh::CalculatePath(at, target, path))
                    for (const Vec3& corner : path.corners)
                        if (glm::distance(Flat(corner), Flat(at)) > 0.25f) {
                            aim = Flat(corner);
                            break;
                        }
                const Vec2 to = aim - Flat(at);
                if (glm::length(to) > 1e-3f) s.DragTo(kTouch + glm::normalize(to) * kDrag);
                return false;
            },
            seconds);
        s.Release();
        s.Step(3);
        ASSERT_TRUE(arrived) << "stuck at " << Where(s).x << ", " << Where(s).z;
    }

    static LevelGenerationTrigger* Gate(test::Scenario& s) {
        return s.Get<LevelGenerationTrigger>("Wilds Entrance");
    }
    static Portal* FindPortal(test::Scenario& s, bool end) {
        std::vector<Portal*> portals;
        for (GameObject* root : Engine::Instance().Scenes().GetActiveScene()->RootObjects())
            root->GetComponentsInChildren<Portal>(portals);
        for (Portal* p : portals)
            if (p->ShouldTeleport() == end) return p;
        (void)s;
        return nullptr;
    }
};

TEST_F(LevelScenario, ThroughTheGateAlongThePathAndHomeThroughTheEndPortal) {
    test::Scenario s({.seed = 17});
    ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
    LevelGenerator* generator = Gate(s)->GetLevelGenerator();
    ASSERT_FALSE(generator->HasLevel());

    ASSERT_NO_FATAL_FAILURE(WalkTo(s, kGateStone, [&] { return generator->HasLevel(); }));
    EXPECT_EQ(s.Find("Wilds Entrance"), nullptr) << "the stone and the gate are gone: the way is open";
    const Portal* end = FindPortal(s, true);
    ASSERT_NE(end, nullptr);
    const Vec3 portal = end->transform()->Position();
    EXPECT_GT(portal.z, 90.f) << "far into the woods";

    // Up the path; the portal brings the player back to the square.
    double walked = 0;
    const double start = s.Now();
    ASSERT_NO_FATAL_FAILURE(WalkTo(
        s, portal, [&] { return !generator->HasLevel(); }, 60.0));
    walked = s.Now() - start;
    EXPECT_GT(walked, 10.0) << "a walk of some length";
    EXPECT_LT(glm::length(Flat(Where(s))), 0.5f) << "at the square";
    EXPECT_EQ(FindPortal(s, true), nullptr);
    EXPECT_EQ(FindPortal(s, false), nullptr);
    ASSERT_NE(s.Find("Wilds Entrance"), nullptr) << "the gate is closed again";

    ASSERT_NO_FATAL_FAILURE(WalkTo(s, kGateStone, [&] { return generator->HasLevel(); }));
    EXPECT_TRUE(generator->HasLevel()) << "and opens again";
}

TEST_F(LevelScenario, TheBackPortalByTheGateClosesThePathAndLeavesThePlayerThere) {
    test::Scenario s({.seed = 5});
    ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
    LevelGenerator* generator = Gate(s)->GetLevelGenerator();
    ASSERT_NO_FATAL_FAILURE(WalkTo(s, kGateStone, [&] { return generator->HasLevel(); }));
    ASSERT_NO_FATAL_FAILURE(WalkTo(s, Vec3(-21.f, 0.f, 48.f)));  // a few steps along the path
    const Portal* back = FindPortal(s, false);
    ASSERT_NE(back, nullptr);
    const Vec3 portal = back->transform()->Position();
    ASSERT_NO_FATAL_FAILURE(WalkTo(s, portal, [&] { return !generator->HasLevel(); }));
    EXPECT_LT(glm::distance(Flat(Where(s)), Flat(portal)), 1.5f) << "where the portal stood";
    EXPECT_LT(Where(s).z, 40.f) << "inside the town";
    s.RunFor(1.0);
    EXPECT_NE(s.Find("Wilds Entrance"), nullptr);
    EXPECT_FALSE(generator->HasLevel());
}

}  // namespace
}  // namespace qv
