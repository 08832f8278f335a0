// Entrances and portals with real trigger contacts: the player stepping into an entrance builds the
// level and hides the entrance; the back portal removes the level where the player stands, the end portal
// also puts the player at the origin; either way the entrance fires again. One level per generator.
#include <gtest/gtest.h>

#include "engine/core/DebugDraw.h"
#include "engine/core/DebugDrawList.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "tests/gameplay/level_generation/LevelFixture.h"
#include "tests/support/VecAssert.h"

namespace qv {
namespace {

using test::LevelTest;

// The player's waiting place, twenty units from kAtEntrance and clear of the entrance's trigger,
// so that a step from here to the entrance is a new contact.
constexpr Vec3 kFar{0.f, 0.f, -10.f};
constexpr Vec3 kAtEntrance{0.f, 0.f, 10.f};

class PortalTest : public LevelTest {
  protected:
    PortalTest() {
        // One definition is all the generator gets, and the fixed seed makes its random choices
        // repeat from run to run.
        generator->SetData({Definition(3)});
        Random::InitState(3);
    }
    // The end portal of a level of two group tiles: the centre of the fifth tile.
    static Vec3 EndPortal() { return kStart + Vec3(0.f, 0.f, 4.f * kTileLength + 5.f); }
    // Counts the tiles that stand as roots of the active scene. A tile already marked for
    // destruction is left out, because it stays among the roots until the frame ends and would
    // make a removed level look present.
    static size_t TileCount() {
        size_t n = 0;
        for (GameObject* root : Engine::Instance().Scenes().GetActiveScene()->RootObjects())
            if (root->GetComponent<Tile>() && !root->DestroyPending()) ++n;
        return n;
    }
};

// Goes through the full cycle twice, once out by each portal. The tile count shows whether a level
// stands and the entrance's active flag whether it can fire again.
TEST_F(PortalTest, TheBackPortalLeavesThePlayerWhereTheyStandTheEndPortalTakesThemToTheOrigin) {
    LevelGenerationTrigger* entrance = Entrance("Entrance", kAtEntrance);
    QuorviaMover* player = Player(kFar);
    Frames(1);
    EXPECT_EQ(TileCount(), 0u);

    Step(player, kAtEntrance);
    // Five tiles are two group tiles and the three that a level has even without groups, as the
    // debug drawing test below shows.
    EXPECT_EQ(TileCount(), 5u);
    EXPECT_FALSE(entrance->gameObject()->ActiveSelf());

    const Vec3 backPortal = kStart + kBackPortal;
    Step(player, backPortal);
    EXPECT_EQ(TileCount(), 0u);
    EXPECT_TRUE(PortalsInScene().empty());
    test::ExpectVecNear(player->transform()->Position(), backPortal);
    EXPECT_TRUE(entrance->gameObject()->ActiveSelf());

    Step(player, kFar);
    Step(player, kAtEntrance);
    ASSERT_EQ(TileCount(), 5u) << "the entrance fires again";
    Step(player, EndPortal());
    EXPECT_EQ(TileCount(), 0u);
    test::ExpectVecNear(player->transform()->Position(), Vec3(0.f));
    EXPECT_TRUE(entrance->gameObject()->ActiveSelf());

    // The teleport left the player at the origin, ten units short of the entrance, so this step is
    // a new contact without a detour through kFar.
    Step(player, kAtEntrance);
    EXPECT_EQ(TileCount(), 5u) << "and again";
}

TEST_F(PortalTest, SomethingElseInAnEntranceOrPortalDoesNothing) {
    LevelGenerationTrigger* entrance = Entrance("Entrance", kAtEntrance);
    GameObject* crate = GameObject::Create("Crate");
    crate->AddComponent<BoxCollider>();
    // Kinematic, so the crate takes part in contacts but neither gravity nor a collision moves it.
    // The position check at the end can then fail only if a portal moved it.
    crate->AddComponent<RigidBody>()->SetIsKinematic(true);
    crate->transform()->SetPosition(kAtEntrance);
    Frames(2);
    EXPECT_EQ(TileCount(), 0u);
    // The crate cannot set off the entrance, so the level is built by a direct call. The end
    // portal has to exist before the crate is put into it.
    ASSERT_TRUE(entrance->SpawnLevel());
    crate->transform()->SetPosition(EndPortal());
    Frames(2);
    EXPECT_EQ(TileCount(), 5u);
    test::ExpectVecNear(crate->transform()->Position(), EndPortal());
}

// Both entrances share one generator. The second is refused while the first one's level stands,
// and must stay active so that it can be used later.
TEST_F(PortalTest, ASecondEntranceOfTheSameGeneratorWaitsWhileALevelStands) {
    LevelGenerationTrigger* first = Entrance("First", kAtEntrance);
    LevelGenerationTrigger* second = Entrance("Second", Vec3(-10.f, 0.f, 10.f));
    // The second entrance gets a starting point of its own, so the place of the first tile tells
    // at the end which entrance built the level.
    GameObject* secondStart = GameObject::Create("Second Start");
    secondStart->transform()->SetPosition(Vec3(-30.f, 0.f, 20.f));
    second->SetLevelStartingPoint(secondStart->transform());
    QuorviaMover* player = Player(kFar);

    Step(player, kAtEntrance);
    ASSERT_EQ(TileCount(), 5u);
    // Capturing starts after the first level is built, so the log holds just what the refused
    // attempt says.
    LogCapture log;
    Step(player, Vec3(-10.f, 0.f, 10.f));
    EXPECT_EQ(TileCount(), 5u) << "no second level";
    // The generator's list has one entry more than the five tiles. An unchanged six shows that the
    // refused attempt added nothing to it.
    EXPECT_EQ(generator->InstantiatedLevel().size(), 6u);
    EXPECT_TRUE(second->gameObject()->ActiveSelf());
    EXPECT_EQ(generator->LevelEntrance(), first->gameObject());
    EXPECT_TRUE(log.Contains("one level at a time", LogLevel::Info));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    Step(player, kStart + kBackPortal);
    EXPECT_TRUE(first->gameObject()->ActiveSelf()) << "the first entrance is not left inactive";
    Step(player, kFar);
    Step(player, Vec3(-10.f, 0.f, 10.f));
    ASSERT_EQ(TileCount(), 5u) << "now the second builds its own";
    EXPECT_FALSE(second->gameObject()->ActiveSelf());
    EXPECT_TRUE(first->gameObject()->ActiveSelf());
    test::ExpectVecNear(Tiles().front()->transform()->Position(), Vec3(-30.f, 0.f, 20.f));
}

// The generator is used again after the scene that held its level is gone. It must notice that the
// level no longer exists, although DestroyLevel was not called.
TEST_F(PortalTest, ALevelGoneWithItsSceneNoLongerHoldsTheGeneratorBack) {
    engine.Scenes().SetBuildList({{"Elsewhere", "", [](Scene&) { GameObject::Create("Field"); }}});
    ASSERT_TRUE(Entrance("Entrance", kAtEntrance)->SpawnLevel());
    EXPECT_TRUE(generator->HasLevel());
    engine.Scenes().LoadScene(0);
    Frames(1);
    EXPECT_FALSE(generator->HasLevel());
    LogCapture log;
    // The first entrance went with the old scene, so the new scene needs its own, as well as its
    // own player.
    LevelGenerationTrigger* entrance = Entrance("Entrance", kAtEntrance);
    QuorviaMover* player = Player(kFar);
    Step(player, kAtEntrance);
    EXPECT_EQ(TileCount(), 5u);
    EXPECT_EQ(generator->InstantiatedLevel().size(), 6u) << "nothing of the old level is listed";
    // Called directly, without a portal: bringing the entrance back is part of removing the level.
    generator->DestroyLevel();
    EXPECT_TRUE(entrance->gameObject()->ActiveSelf());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(PortalTest, WithDebugDrawingOnEveryTileOutlinesWhereItsGroupsLand) {
    // With these arguments the level has no group tiles, which leaves three tiles to draw.
    ASSERT_TRUE(Entrance("Entrance", kAtEntrance, 0, 0, 0)->SpawnLevel());
    DebugDrawList& shapes = engine.Service<DebugDrawList>();
    Frames(1);
    EXPECT_TRUE(shapes.lines.empty()) << "nothing while drawing is off";
    DebugDraw::SetEnabled(true);
    Frames(1);
    // Switched off before the checks, because a failing ASSERT returns at once and would skip it.
    DebugDraw::SetEnabled(false);
    // The list holds the two end points of every line, so a box of twelve edges takes 24 entries
    // and three tiles take 72.
    ASSERT_EQ(shapes.lines.size(), 3u * 12u * 2u) << "three tiles, twelve edges each";
    for (size_t tile = 0; tile < 3; ++tile) {
        const Vec3 center = kStart + Vec3(0.f, 0.f, kTileLength * tile + 5.f);
        // The bounds start inside out, so the first point replaces both. Tile 1, for example, is
        // measured over entries 24 to 47, which relies on the tiles drawing in path order.
        Vec3 lo(1e9f), hi(-1e9f);
        for (size_t i = tile * 24; i < (tile + 1) * 24; ++i) {
            lo = glm::min(lo, shapes.lines[i].position);
            hi = glm::max(hi, shapes.lines[i].position);
        }
        // The spawn range is a half size on the ground: its y runs along the world's z, and the
        // box reaches half a unit up and down.
        test::ExpectVecNear(lo, center - Vec3(kSpawnRange.x, 0.5f, kSpawnRange.y));
        test::ExpectVecNear(hi, center + Vec3(kSpawnRange.x, 0.5f, kSpawnRange.y));
    }
}

}  // namespace
}  // namespace qv
