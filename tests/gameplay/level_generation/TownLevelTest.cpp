// The town as shipped: the gate into the wilds, its sign, its groups (each with something to gather,
// gems only at the end) and the levels it builds. Whatever the seed, the path runs from the gate to the
// portal home without a group closing it and stays within the woods beyond the wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/WorldText.h"
#include "gameplay/gathering/GatherableDefinition.h"
#include "gameplay/gathering/GatherableSource.h"
#include "gameplay/level_generation/Group.h"
#include "gameplay/level_generation/LevelGenerationTrigger.h"
#include "gameplay/level_generation/LevelGenerator.h"
#include "gameplay/level_generation/LevelGeneratorDefinition.h"
#include "gameplay/level_generation/Portal.h"
#include "gameplay/level_generation/Tile.h"
#include "gameplay/pools/PickablePool.h"

namespace qv {
namespace {

constexpr float kFrame = 1.f / 60.f;
// The start of every path query, on the town's side of the gate.
constexpr Vec3 kInsideTheGate{-21.f, 0.f, 35.f};
// The largest z that the end portal and the end of the last tile may reach.
constexpr float kWoodsNorthEdge = 116.9f;

// First checks the shipped content once, then builds and removes a level for ten seeds in the same
// scene. One log capture spans it all, so an error in any round fails the test at the end.
TEST(TownLevel, TheGateBuildsAWalkablePathIntoTheWoodsForAnySeed) {
    Engine engine;
    Content::Setup();
    LogCapture log;
    engine.Scenes().LoadScene(1);
    engine.Frame(kFrame);
    // The message is put together only when the check fails, and then the log has at least one
    // entry for front() to return.
    ASSERT_EQ(log.Count(LogLevel::Error), 0u) << log.Entries().front().message;

    GameObject* entrance = GameObject::Find("Wilds Entrance");
    ASSERT_NE(entrance, nullptr);
    auto* trigger = entrance->GetComponent<LevelGenerationTrigger>();
    ASSERT_NE(trigger, nullptr);
    LevelGenerator* generator = trigger->GetLevelGenerator();
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->Problem(trigger->Level(), trigger->TileLength()), "");
    // A negative level turns into a huge index in the cast, which at() answers with an exception
    // instead of reading outside the data.
    const LevelGeneratorDefinition* wilds = generator->Data().at(static_cast<size_t>(trigger->Level()));
    // Levels count from zero, so a highest level of 2 means three of them.
    EXPECT_GE(wilds->MaxLevel(), 2) << "at least three hardness levels";
    EXPECT_GT(trigger->Difficulty(), 0);
    // Every group has something to gather; the level's end is the one place with gems.
    auto sourcesOf = [](const PrefabRef<Group>& group) {
        // A group's sources can be read only from an instance. It is placed far behind the town
        // with no rotation (the quaternion's first number is w).
        GameObject* g = group.Instantiate(Vec3(0.f, 0.f, -200.f), Quat(1.f, 0.f, 0.f, 0.f))->gameObject();
        std::vector<GatherableSource*> sources;
        g->GetComponentsInChildren<GatherableSource>(sources);
        std::vector<std::string> kinds;
        for (const GatherableSource* source : sources)
            kinds.push_back(source->GatherableDefinition()->GatheringOutputPickablePool()->Name());
        // The names are copied into kinds first, since the sources go away with the instance.
        Object::Destroy(g);
        return kinds;
    };
    // Groups along the path need at least one source and no gems, whatever their hardness. Each
    // end group below needs exactly one gem source.
    for (const SpawnableGroup& hardness : wilds->SpawnableGroups())
        for (const PrefabRef<Group>& group : hardness.Group) {
            const std::vector<std::string> kinds = sourcesOf(group);
            EXPECT_FALSE(kinds.empty()) << group.Get()->Path();
            EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "GemPool"), 0) << group.Get()->Path();
        }
    for (const PrefabRef<Group>& group : wilds->LevelEndGroup().Group) {
        const std::vector<std::string> kinds = sourcesOf(group);
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "GemPool"), 1) << group.Get()->Path();
    }
    EXPECT_GE(trigger->TileLength(), 3);
    const WorldText* title = GameObject::Find("Wilds Sign")
                                 ->transform()
                                 ->Find("Face/Title")
                                 ->gameObject()
                                 ->GetComponent<WorldText>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text(), "The Wilds");
    NavMeshPath path;
    NavMeshHit hit;
    // Five units past the starting point there is no walkable ground within one unit. Without this
    // check the paths found below could come from ground that was there all along.
    EXPECT_FALSE(
        NavMesh::SamplePosition(trigger->LevelStartingPoint()->Position() + Vec3(0.f, 0.f, 5.f), hit, 1.f))
        << "nothing to walk beyond the gate before a level is built";

    // Each round ends with the level destroyed and the entrance active, which the next SpawnLevel
    // needs: the generator holds one level at a time.
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Random::InitState(seed);
        ASSERT_TRUE(trigger->SpawnLevel());
        // A frame follows both building and removing, so the queries see a settled scene and the
        // next seed does not find objects still waiting for destruction.
        engine.Frame(kFrame);
        std::vector<Portal*> portals;
        // The portals may sit anywhere below different roots, so the results of all roots are
        // gathered in one vector before counting.
        for (GameObject* root : engine.Scenes().GetActiveScene()->RootObjects())
            root->GetComponentsInChildren<Portal>(portals);
        ASSERT_EQ(portals.size(), 2u);
        // The order in which the portals are found means nothing. The one that teleports is the
        // end portal.
        const Portal* end = portals[0]->ShouldTeleport() ? portals[0] : portals[1];
        const Portal* back = portals[0]->ShouldTeleport() ? portals[1] : portals[0];
        const Vec3 goal = end->transform()->Position();
        EXPECT_LT(goal.z, kWoodsNorthEdge);
        ASSERT_TRUE(NavMesh::CalculatePath(kInsideTheGate, goal, path));
        // A path can be found and still stop short of its goal, so the status and the last corner
        // are checked too. A group closing the way would show here.
        EXPECT_EQ(path.status, NavPathStatus::Complete);
        EXPECT_LT(glm::distance(path.corners.back(), goal), 0.3f) << "the path reaches the portal";
        EXPECT_TRUE(NavMesh::SamplePosition(back->transform()->Position(), hit, 0.5f))
            << "the back portal stands in the town, by the gate";
        const auto& level = generator->InstantiatedLevel();
        // The last entry of the generator's list is the last tile of the path, and its end point
        // is the farthest the level reaches.
        const Tile* last = level.back()->GetComponent<Tile>();
        EXPECT_LT(last->GetEndPoint()->Position().z, kWoodsNorthEdge) << "the path stays in the woods";
        generator->DestroyLevel();
        engine.Frame(kFrame);
        EXPECT_TRUE(entrance->ActiveSelf());
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace qv
