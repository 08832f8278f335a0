// Generated levels in the real town, booted headless with a seeded random source: the player walks to
// the gate in the north-west, steps on its stone, walks the path through the woods round whatever the
// groups put in the way, mines gems from the crystal vein at its end with the pickaxe the game starts
// with, leaves through the portal there, which brings them back to the town square, and sells the gems
// at the market. Or turns back early through the portal by the gate, which leaves them where they
// stand. Either way the path is gone and the gate opens again. Leaving while thrown stones still fly
// loses nothing the player carries and leaves the pools sound.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/UIText.h"
#include "gameplay/gathering/GatherableDefinition.h"
#include "gameplay/gathering/GatherableSource.h"
#include "gameplay/gathering/PickableGatherer.h"
#include "gameplay/inventory/InventoryManager.h"
#include "gameplay/level_generation/LevelGenerationTrigger.h"
#include "gameplay/level_generation/LevelGenerator.h"
#include "gameplay/level_generation/Portal.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "gameplay/pools/PickablePool.h"
#include "tests/scenarios/Town.h"

namespace qv {
namespace {

constexpr Vec2 kTouch{640.f, 200.f};
constexpr float kDrag = 120.f;
constexpr Vec3 kGateStone{-21.f, 0.f, 37.5f};
constexpr Vec3 kMarketZone{-10.4f, 0.f, 0.f};

class LevelScenario : public ::testing::Test {
  protected:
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

    static InventoryManager& Inventory(test::Scenario& s) { return *s.Get<InventoryManager>("Player"); }
    static int Carried(test::Scenario& s, const char* kind) {
        int n = 0;
        for (const InventoryBase* part : {static_cast<const InventoryBase*>(&Inventory(s).Visible()),
                                          static_cast<const InventoryBase*>(&Inventory(s).Invisible())})
            for (const Ref<Pickable>& p : part->Pickables()) n += p && p->Definition()->Name() == kind;
        return n;
    }
    static int Money(test::Scenario& s) { return std::stoi(s.Get<UIText>("Money Counter/Amount")->Text()); }

    // The level's source whose definition has this name, the first along the path.
    static GatherableSource* LevelSource(LevelGenerator* generator, const std::string& kind) {
        for (const Ref<GameObject>& part : generator->InstantiatedLevel()) {
            std::vector<GatherableSource*> sources;
            if (part) part->GetComponentsInChildren<GatherableSource>(sources);
            for (GatherableSource* source : sources)
                if (source->GatherableDefinition()->Name() == kind) return source;
        }
        return nullptr;
    }
    // Walks up to the source from whichever side the mesh reaches, then steps towards it, so that it is
    // in front, and stands still: the gatherer takes it from there.
    static void WalkUpTo(test::Scenario& s, const GatherableSource& source) {
        const Vec3 at = source.transform()->Position();
        NavMeshHit spot;
        bool found = false;
        for (const Vec3& side :
             {Vec3(0.f, 0.f, -1.6f), Vec3(-1.7f, 0.f, 0.f), Vec3(1.7f, 0.f, 0.f), Vec3(0.f, 0.f, 1.6f)})
            if (NavMesh::SamplePosition(at + side, spot, 0.3f)) {
                found = true;
                break;
            }
        ASSERT_TRUE(found) << "no way up to the source";
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, spot.position));
        s.Press(kTouch);
        s.Step();
        s.DragTo(kTouch + glm::normalize(Flat(at) - Flat(Where(s))) * kDrag);
        s.RunFor(0.15);
        s.Release();
        s.Step(3);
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

TEST_F(LevelScenario, ThroughTheGateMineGemsAtThePathsEndHomeThroughThePortalAndSellThem) {
    test::Scenario s({.seed = 17});
    ASSERT_NO_FATAL_FAILURE(test::TownTest::WaitForTown(s));
    LevelGenerator* generator = Gate(s)->GetLevelGenerator();
    ASSERT_FALSE(generator->HasLevel());
    ASSERT_EQ(Money(s), 0);

    ASSERT_NO_FATAL_FAILURE(WalkTo(s, kGateStone, [&] { return generator->HasLevel(); }));
    EXPECT_EQ(s.Find("Wilds Entrance"), nullptr) << "the stone and the gate are gone: the way is open";
    const Portal* end = FindPortal(s, true);
    ASSERT_NE(end, nullptr);
    const Vec3 portal = end->transform()->Position();
    EXPECT_GT(portal.z, 90.f) << "far into the woods";

    // Up the path to the crystal vein before the portal; the rusty pickaxe knocks gems out of it.
    GatherableSource* vein = LevelSource(generator, "CrystalVein");
    ASSERT_NE(vein, nullptr);
    const double start = s.Now();
    ASSERT_NO_FATAL_FAILURE(WalkUpTo(s, *vein));
    EXPECT_GT(s.Now() - start, 10.0) << "a walk of some length";
    ASSERT_TRUE(s.RunUntil([&] { return Carried(s, "Gem") >= 2; }, 15.0))
        << "gems " << Carried(s, "Gem") << ", damage " << vein->CurrentHitPoint();
    const int gems = Carried(s, "Gem");
    const int stones = Carried(s, "Stone");  // from a rock beside the vein, in reach too

    // Through the portal: back at the square, the path gone, the gate closed again.
    ASSERT_NO_FATAL_FAILURE(WalkTo(
        s, portal, [&] { return !generator->HasLevel(); }, 30.0));
    EXPECT_LT(glm::length(Flat(Where(s))), 0.5f) << "at the square";
    EXPECT_EQ(FindPortal(s, true), nullptr);
    EXPECT_EQ(FindPortal(s, false), nullptr);
    ASSERT_NE(s.Find("Wilds Entrance"), nullptr);
    EXPECT_EQ(Carried(s, "Gem"), gems) << "the gems came along";
    EXPECT_EQ(Carried(s, "Stone"), stones);

    // The market buys them, 20 coins a gem and 3 a stone.
    ASSERT_NO_FATAL_FAILURE(WalkTo(s, kMarketZone));
    ASSERT_TRUE(s.RunUntil([&] { return Carried(s, "Gem") + Carried(s, "Stone") == 0; }, 15.0))
        << "gems " << Carried(s, "Gem");
    s.RunFor(1.0);
    EXPECT_EQ(Money(s), 20 * gems + 3 * stones);

    ASSERT_NO_FATAL_FAILURE(WalkTo(s, kGateStone, [&] { return generator->HasLevel(); }));
    EXPECT_TRUE(generator->HasLevel()) << "and the gate opens again";
}

// The path ends behind its portal home: walking on beside the portal, the player is stopped at the
// end of its tile and never gets into the forest beyond.
TEST_F(LevelScenario, ThePathEndsBehindThePortalHome) {
    test::Scenario s({.seed = 17});
    ASSERT_NO_FATAL_FAILURE(test::TownTest::WaitForTown(s));
    LevelGenerator* generator = Gate(s)->GetLevelGenerator();
    ASSERT_NO_FATAL_FAILURE(WalkTo(s, kGateStone, [&] { return generator->HasLevel(); }));
    const Vec3 portal = FindPortal(s, true)->transform()->Position();
    s.Find("Player")->transform()->SetPosition(portal + Vec3(3.f, 0.f, -2.f));
    s.Step(2);
    s.Press(kTouch);
    s.Step();
    float furthest = 0.f;
    s.RunUntil(
        [&] {
            s.DragTo(kTouch + Vec2(0.f, kDrag));  // due north
            furthest = std::max(furthest, Where(s).z);
            return false;
        },
        6.0);
    s.Release();
    EXPECT_GT(furthest, portal.z + 3.f) << "the player walked on past the portal";
    EXPECT_LT(furthest, portal.z + 5.f) << "and stopped where the path ends";
}

TEST_F(LevelScenario, TheBackPortalByTheGateClosesThePathAndLeavesThePlayerThere) {
    test::Scenario s({.seed = 5});
    ASSERT_NO_FATAL_FAILURE(test::TownTest::WaitForTown(s));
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

// Nothing of a level is kept: quitting on the path and starting again opens the town as ever, the gate
// closed and the player at the start.
TEST_F(LevelScenario, QuittingOnThePathStartsTheNextRunInTheTownWithTheGateClosed) {
    const std::string dir = ::testing::TempDir() + "qv-levels-restart-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        test::Scenario s({.seed = 17, .dataDir = dir});
        ASSERT_NO_FATAL_FAILURE(test::TownTest::WaitForTown(s));
        LevelGenerator* generator = Gate(s)->GetLevelGenerator();
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, kGateStone, [&] { return generator->HasLevel(); }));
        ASSERT_NO_FATAL_FAILURE(WalkTo(s, Vec3(-21.f, 0.f, 50.f)));
        s.Quit();
    }
    {
        test::Scenario s({.seed = 17, .dataDir = dir});
        ASSERT_NO_FATAL_FAILURE(test::TownTest::WaitForTown(s));
        EXPECT_NE(s.Find("Wilds Entrance"), nullptr);
        EXPECT_FALSE(Gate(s)->GetLevelGenerator()->HasLevel());
        EXPECT_EQ(FindPortal(s, true), nullptr);
        EXPECT_EQ(s.Find("Path Tile"), nullptr);
        EXPECT_LT(glm::length(Flat(Where(s))), 0.5f) << "at the start";
    }
    std::filesystem::remove_all(dir);
}

// Stones thrown from a rock of the path and still in the air when the player steps into the end portal
// go with the level: the player carries what was collected before, nothing half-collected, every carried
// item is whole and in place, the stone pool hands out and takes back items as before, and no error is
// logged.
TEST_F(LevelScenario, LeavingWhileThrownStonesFlyLosesNothingCarriedAndKeepsThePoolsSound) {
    test::Scenario s({.seed = 17});
    ASSERT_NO_FATAL_FAILURE(test::TownTest::WaitForTown(s));
    LevelGenerator* generator = Gate(s)->GetLevelGenerator();
    ASSERT_NO_FATAL_FAILURE(WalkTo(s, kGateStone, [&] { return generator->HasLevel(); }));
    GatherableSource* rock = LevelSource(generator, "Rock");
    ASSERT_NE(rock, nullptr);
    const Vec3 portal = FindPortal(s, true)->transform()->Position();
    ASSERT_NO_FATAL_FAILURE(WalkUpTo(s, *rock));

    // Collect the first stone, then leave as soon as the next ones are thrown.
    ASSERT_TRUE(s.RunUntil([&] { return Carried(s, "Stone") >= 1; }, 10.0))
        << "damage " << rock->CurrentHitPoint();
    ASSERT_TRUE(s.RunUntil([&] { return !rock->InstantiatedPickables().empty(); }, 10.0));
    const int carried = Carried(s, "Stone");
    LogCapture log;
    s.Find("Player")->transform()->SetPosition(portal);  // one step into the end portal
    s.Step(2);
    EXPECT_FALSE(generator->HasLevel());
    EXPECT_LT(glm::length(Flat(Where(s))), 0.5f);
    s.RunFor(2.0);
    EXPECT_EQ(Carried(s, "Stone"), carried) << "nothing lost, nothing half-collected arrives";
    const Transform* pile = s.Find("Player")->transform()->Find("Back Pile");
    for (const Ref<Pickable>& p : Inventory(s).Visible().Pickables()) {
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->gameObject()->ActiveInHierarchy());
        EXPECT_TRUE(p->transform()->IsChildOf(pile)) << "on the back";
    }
    auto* stones = Assets::Load<PickableDefinition>("assets/pickables/Stone");
    Pickable* fresh = stones->Pool()->TakeFromPool();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->gameObject()->ActiveSelf());
    for (const Ref<Pickable>& p : Inventory(s).Visible().Pickables())
        EXPECT_NE(p.get(), fresh) << "not carried";
    fresh->ReleaseToPool();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Entries().front().message;

    ASSERT_NO_FATAL_FAILURE(WalkTo(s, kMarketZone));
    ASSERT_TRUE(s.RunUntil([&] { return Carried(s, "Stone") == 0; }, 15.0));
    s.RunFor(1.0);
    EXPECT_EQ(Money(s), 3 * carried) << "every stone carried is sold";
}

}  // namespace
}  // namespace qv
