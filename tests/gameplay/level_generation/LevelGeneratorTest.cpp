// The generator's rules over (hardness levels, tile length, difficulty, seed): how many tiles, which
// hardness each group tile takes from the budget, where groups and portals land, and that a seed gives
// the same level again from the engine's random source.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <set>

#include "engine/core/Random.h"
#include "tests/gameplay/level_generation/LevelFixture.h"
#include "tests/support/VecAssert.h"

namespace qv {
namespace {

using test::LevelTest;

// What one group tile is made of: its hardness, which group of that hardness, and its offset.
struct Placed {
    int hardness;
    int group;
    // Measured in x and z from the tile's centre point, not from its origin, which lies 5 further
    // back.
    float dx, dz;
};

struct Row {
    const char* name;
    int maxLevel;
    int tileLength;
    int difficulty;
    // Only the length 0 row leaves both this and the rule unset; it rests on the tile count in
    // Build and on the comparison with Replay.
    std::vector<int> expectedHardness;                             // empty: see `holds`
    std::function<bool(const std::vector<int>&)> holds = nullptr;  // a rule for seed-dependent rows
};

class LevelGeneratorTest : public LevelTest {
  protected:
    // Builds a level and reads every group tile back, in chain order.
    std::vector<Placed> Build(const Row& row, uint64_t seed) {
        generator->SetData({Definition(row.maxLevel)});
        // Seeded directly before generating, so that the first draw taken from the shared random
        // source belongs to the level, just as in Replay.
        Random::InitState(seed);
        EXPECT_TRUE(generator->Generate(0, row.difficulty, row.tileLength, kStart, kBackPortal, nullptr));
        const std::vector<Tile*> tiles = Tiles();
        // Three tiles come on top of the group tiles: the start tile, the level-end tile and the
        // portal tile.
        EXPECT_EQ(tiles.size(), static_cast<size_t>(row.tileLength + 3));
        std::vector<Placed> placed;
        // Skips the start tile and the last two. With length 4 there are seven tiles and i runs
        // from 1 to 4. Adding 2 on the left avoids subtracting from an unsigned size, which would
        // wrap for a list shorter than 2.
        for (size_t i = 1; i + 2 < tiles.size(); ++i) {
            const GameObject* group = GroupOn(tiles[i]);
            if (!group) {
                ADD_FAILURE() << "group tile " << i << " is bare";
                // Leaves the result one entry short, so a caller that compares sizes stops before
                // it indexes past the end.
                continue;
            }
            const Vec3 offset = group->transform()->Position() - tiles[i]->CenterPoint()->Position();
            EXPECT_NEAR(offset.y, kHeightOffset, 1e-5f);
            placed.push_back({HardnessOf(group), IndexOf(group), offset.x, offset.z});
        }
        return placed;
    }
    // The same level read from the random source in the documented order: per group tile the hardness
    // (only when the budget does not cover the hardest), the group within its level, dx, dz.
    static std::vector<Placed> Replay(const Row& row, uint64_t seed) {
        Random::InitState(seed);
        std::vector<Placed> placed;
        // 64 bits wide because the rows go to both ends of int: taking a hardness of 2 from
        // INT32_MIN would overflow a 32-bit budget.
        int64_t budget = row.difficulty;
        for (int remaining = row.tileLength; remaining >= 1; --remaining) {
            Placed p{};
            // The hardest is taken without a draw once the budget covers it on this tile and all
            // that follow. With maxLevel 3, length 4 and budget 11, the first tile needs 12 and
            // draws from 0 to 2; the second needs 9 and has at least 9 left, so it and the rest
            // take 3.
            p.hardness =
                budget >= int64_t{row.maxLevel} * remaining ? row.maxLevel : Random::Range(0, row.maxLevel);
            // The hardness must be settled first, because it decides how many groups this draw
            // chooses from. Swapping any of these draws would shift the random sequence for all
            // later tiles.
            p.group = Random::Range(0, kGroupsPerLevel[p.hardness]);
            p.dx = Random::Range(-kSpawnRange.x, kSpawnRange.x);
            p.dz = Random::Range(-kSpawnRange.y, kSpawnRange.y);
            budget -= p.hardness;
            placed.push_back(p);
        }
        return placed;
    }
    static std::vector<int> Hardness(const std::vector<Placed>& placed) {
        std::vector<int> h;
        for (const Placed& p : placed) h.push_back(p.hardness);
        return h;
    }
};

// Holds when the values all lie from 0 to maxLevel - 1. The budget never grows, so one that starts
// at or below zero cannot cover a hardest level above 0 on any tile.
bool NoneHardest(const std::vector<int>& h, int maxLevel) {
    for (int x : h)
        if (x < 0 || x >= maxLevel) return false;
    return true;
}

TEST_F(LevelGeneratorTest, TheBudgetRuleOverLevelsLengthsAndDifficulties) {
    // The two-level row can be traced in full: budget 2 over three tiles is below 3, so the first
    // draws from a range holding just 0; then 2 covers two tiles and 1 covers the last, giving 0,
    // 1, 1.
    const std::vector<Row> rows = {
        {"length 0: start, level-end and portal tiles only", 3, 0, 9, {}},
        {"budget 12 covers the hardest on all four", 3, 4, 12, {3, 3, 3, 3}},
        {"a budget beyond covers them too", 3, 4, 1000, {3, 3, 3, 3}},
        {"budget 11 leaves the first to chance",
         3,
         4,
         11,
         {},
         [](const std::vector<int>& h) { return h[0] < 3 && h[1] == 3 && h[2] == 3 && h[3] == 3; }},
        {"difficulty 0 never takes the hardest",
         3,
         6,
         0,
         {},
         [](const auto& h) { return NoneHardest(h, 3); }},
        {"below zero every tile is random", 3, 5, -40, {}, [](const auto& h) { return NoneHardest(h, 3); }},
        {"one hardness level: every group from it", 0, 5, 0, {0, 0, 0, 0, 0}},
        {"one level, budget below zero", 0, 3, -2, {0, 0, 0}},
        {"two levels: 0 first (no choice), then the budget covers 1 on each", 1, 3, 2, {0, 1, 1}},
        {"the largest budget and length still count right", 3, 2, INT32_MAX, {3, 3}},
        {"the smallest budget", 3, 2, INT32_MIN, {}, [](const auto& h) { return NoneHardest(h, 3); }},
    };
    for (const Row& row : rows)
        for (uint64_t seed : {1u, 7u, 42u, 1234u}) {
            SCOPED_TRACE(testing::Message() << row.name << ", seed " << seed);
            const std::vector<Placed> built = Build(row, seed);
            const std::vector<int> hardness = Hardness(built);
            // An empty list means that no fixed answer is given, not that no tiles are expected,
            // so it is not compared.
            if (!row.expectedHardness.empty()) {
                EXPECT_EQ(hardness, row.expectedHardness);
            }
            if (row.holds) {
                EXPECT_TRUE(row.holds(hardness)) << testing::PrintToString(hardness);
            }
            // Reseeds and predicts the level independently of the generator. This also checks the
            // rows whose hardness depends on the seed, tile by tile.
            const std::vector<Placed> replayed = Replay(row, seed);
            ASSERT_EQ(built.size(), replayed.size());
            for (size_t i = 0; i < built.size(); ++i) {
                EXPECT_EQ(built[i].hardness, replayed[i].hardness) << "tile " << i + 1;
                EXPECT_EQ(built[i].group, replayed[i].group) << "tile " << i + 1;
                // Compared with a tolerance because the built offset is the difference of two
                // world positions, which rounds, while the replayed one is the raw draw.
                EXPECT_NEAR(built[i].dx, replayed[i].dx, 1e-4f) << "tile " << i + 1;
                EXPECT_NEAR(built[i].dz, replayed[i].dz, 1e-4f) << "tile " << i + 1;
            }
            generator->DestroyLevel();
            // Lets the destroyed objects leave the scene before the next level is built.
            Frames(1);
        }
}

// The worked example: four hardness levels, four group tiles, difficulty 7. Whatever the draws, a tile
// takes hardness 3 exactly when the budget left covers 3 on it and every tile after it.
TEST_F(LevelGeneratorTest, TheSevenDifficultyWalkTakesTheHardestOnlyOnceTheBudgetCoversTheRest) {
    // One possible walk: 7 is below 12, draw 2; 5 is below 9, draw 0; 5 is below 6, draw 2; 3
    // covers the last tile, which takes 3. Drawing 0 twice at the start leaves 7 against 6
    // instead, and both remaining tiles take 3.
    const Row row{"walk", 3, 4, 7, {}};
    bool sawTwoFirst = false, sawLateHardest = false;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const std::vector<int> h = Hardness(Build(row, seed));
        ASSERT_EQ(h.size(), 4u);
        // Follows the budget from the hardness values read back, so the rule is checked against
        // the level itself and not against predicted draws.
        int budget = 7;
        for (int i = 0; i < 4; ++i) {
            const int remaining = 4 - i;
            if (budget >= 3 * remaining) {
                EXPECT_EQ(h[i], 3) << "tile " << i + 1 << " with " << budget << " left";
            } else {
                EXPECT_LT(h[i], 3) << "tile " << i + 1 << " with " << budget << " left";
            }
            budget -= h[i];
        }
        if (h[0] == 2) {
            sawTwoFirst = true;
            EXPECT_LT(h[1], 3) << "5 left does not cover 3 x 3";
        }
        sawLateHardest = sawLateHardest || h[3] == 3;
        generator->DestroyLevel();
        Frames(1);
    }
    // Without this the checks above could pass on seeds that never reach the interesting branches.
    EXPECT_TRUE(sawTwoFirst && sawLateHardest) << "the seeds should show both turns of the walk";
}

TEST_F(LevelGeneratorTest, ALevelIsAStraightChainWithItsPortalsAndTurnedGroupsParentedToTheirTiles) {
    generator->SetData({Definition(3)});
    GameObject* entrance = GameObject::Create("Entrance");
    ASSERT_TRUE(generator->Generate(0, 5, 3, kStart, kBackPortal, entrance));
    EXPECT_FALSE(entrance->ActiveSelf()) << "cannot fire again while the level stands";
    EXPECT_EQ(generator->LevelEntrance(), entrance);

    const std::vector<Tile*> tiles = Tiles();
    ASSERT_EQ(tiles.size(), 6u);
    // Seven and not eight: the end portal belongs to its tile as a child and is not listed as a
    // part of its own.
    EXPECT_EQ(generator->InstantiatedLevel().size(), 7u) << "the tiles and the back portal";
    for (size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "tile " << i);
        // Tile i starts at z 20 + 10 * i, so the sixth begins at 70.
        test::ExpectVecNear(tiles[i]->transform()->Position(), kStart + Vec3(0.f, 0.f, kTileLength * i));
        test::ExpectVecNear(tiles[i]->transform()->Forward(), math::kForward);
        EXPECT_EQ(tiles[i]->transform()->Parent(), nullptr);
    }
    EXPECT_EQ(GroupOn(tiles[0]), nullptr) << "the start tile is bare";
    for (size_t i = 1; i <= 4; ++i) {
        const GameObject* group = GroupOn(tiles[i]);
        ASSERT_NE(group, nullptr);
        // Tiles 1 to 3 carry groups with a hardness, while tile 4 carries the level-end group, for
        // which HardnessOf gives -1.
        EXPECT_EQ(HardnessOf(group) >= 0, i <= 3) << group->Name();
        test::ExpectVecNear(group->transform()->Forward(), -math::kForward);  // turned half round
        // Together with the reversed forward this pins the turn to the vertical axis; a half turn
        // about x would also reverse forward but leave the group upside down.
        test::ExpectVecNear(group->transform()->Up(), math::kUp);
        const Vec3 off = group->transform()->Position() - tiles[i]->CenterPoint()->Position();
        EXPECT_LE(std::fabs(off.x), kSpawnRange.x);
        EXPECT_LE(std::fabs(off.z), kSpawnRange.y);
    }
    EXPECT_EQ(GroupOn(tiles[4])->Name().rfind("End-", 0), 0u) << "the level-end group";
    EXPECT_EQ(GroupOn(tiles[5]), nullptr);

    const std::vector<Portal*> portals = PortalsInScene();
    ASSERT_EQ(portals.size(), 2u);
    // The order of the two portals in the scene is not relied on: the one that teleports is taken
    // as the end portal. If both had the same flag, one of the two checks below would fail.
    const Portal* back = portals[0]->ShouldTeleport() ? portals[1] : portals[0];
    const Portal* end = portals[0]->ShouldTeleport() ? portals[0] : portals[1];
    EXPECT_FALSE(back->ShouldTeleport());
    EXPECT_TRUE(end->ShouldTeleport());
    EXPECT_EQ(back->GetLevelGenerator(), generator);
    EXPECT_EQ(end->GetLevelGenerator(), generator);
    // The back portal's spawn point is an offset from the level's start, here giving (4, 0, 22).
    test::ExpectVecNear(back->transform()->Position(), kStart + kBackPortal);
    EXPECT_EQ(back->transform()->Parent(), nullptr);
    // Works out to z 75, the start at 20 plus five tiles and half of the sixth, raised by the 0.5
    // used for groups.
    test::ExpectVecNear(end->transform()->Position(),
                        tiles[5]->CenterPoint()->Position() + Vec3(0.f, kHeightOffset, 0.f));
    EXPECT_EQ(end->transform()->Parent(), tiles[5]->transform());
    test::ExpectVecNear(end->transform()->Forward(), math::kForward);

    generator->DestroyLevel();
    // The entrance and the part list are checked at once, but the scene only after a frame, when
    // the destroyed objects are gone.
    EXPECT_TRUE(entrance->ActiveSelf());
    EXPECT_TRUE(generator->InstantiatedLevel().empty());
    EXPECT_FALSE(generator->HasLevel());
    Frames(1);
    EXPECT_TRUE(PortalsInScene().empty()) << "the end portal went with its tile";
    EXPECT_EQ(GameObject::Find("G3-0"), nullptr);
    EXPECT_EQ(GameObject::Find("Tile"), nullptr);
}

TEST_F(LevelGeneratorTest, ASeedGivesTheSameLevelAgainAndAnotherSeedAnotherOne) {
    const Row row{"repeat", 3, 8, 6, {}};
    auto levelOf = [&](uint64_t seed) {
        std::vector<Placed> placed = Build(row, seed);
        generator->DestroyLevel();
        Frames(1);
        return placed;
    };
    // The declarators are evaluated from left to right, so seed 99 is built, torn down and built
    // again before seed 100.
    const std::vector<Placed> first = levelOf(99), again = levelOf(99), other = levelOf(100);
    ASSERT_EQ(first.size(), again.size());
    bool differs = false;
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].hardness, again[i].hardness);
        EXPECT_EQ(first[i].group, again[i].group);
        // Exact equality is meant here, unlike in the comparison with Replay: both values come
        // from the same arithmetic on the same draws.
        EXPECT_EQ(first[i].dx, again[i].dx);
        EXPECT_EQ(first[i].dz, again[i].dz);
        // One differing offset is enough. Indexing other is sound because the row, and with it the
        // number of tiles, is the same for both seeds.
        differs = differs || first[i].dx != other[i].dx;
    }
    EXPECT_TRUE(differs);
}

TEST_F(LevelGeneratorTest, GroupsComeFromTheirLevelUniformlyAndGetGroupOutsideTheLevelsIsNone) {
    const LevelGeneratorDefinition* d = Definition(3);
    EXPECT_EQ(d->MaxLevel(), 3);
    EXPECT_FALSE(d->GetGroup(4));
    EXPECT_FALSE(d->GetGroup(-1));
    Random::InitState(5);
    std::set<Prefab*> seen;
    int hardnessSeen[3] = {0, 0, 0};
    for (int i = 0; i < 300; ++i) {
        // Filled in by GetRandomGroup. Starting from -1 makes a call that leaves it untouched fail
        // the next check, which also guards the array index below it.
        int r = -1;
        const PrefabRef<Group> g = d->GetRandomGroup(r);
        ASSERT_TRUE(r >= 0 && r < 3) << r;
        ++hardnessSeen[r];
        seen.insert(g.Get());
        EXPECT_EQ(g.Get()->Path().rfind("prefabs/G" + std::to_string(r), 0), 0u) << g.Get()->Path();
    }
    EXPECT_EQ(seen.size(), 2u + 3u + 1u) << "every group below the hardest turns up";
    // 300 draws over three hardness values average 100 each, so 60 leaves room for chance, and the
    // fixed seed makes the outcome repeatable.
    for (int n : hardnessSeen) EXPECT_GT(n, 60);
}

}  // namespace
}  // namespace qv
