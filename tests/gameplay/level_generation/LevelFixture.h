/*
 * Gives the level generation tests a running engine, temporary prefab files and a generator that
 * already has its portal but no level data. A test makes a definition from the prefabs, hands it
 * to the generator with SetData and then either calls Generate directly or walks a player into an
 * entrance. The readers further down recover what was built from the scene and from object names,
 * so the prefab texts, the constants and the naming scheme have to change together.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "gameplay/actors/ActorMovementData.h"
#include "gameplay/actors/InputChannel.h"
#include "gameplay/actors/QuorviaMover.h"
#include "gameplay/level_generation/LevelGenerationTrigger.h"
#include "gameplay/level_generation/LevelGenerator.h"
#include "gameplay/level_generation/LevelGeneratorDefinition.h"
#include "gameplay/level_generation/Portal.h"
#include "gameplay/level_generation/Tile.h"
#include "tests/support/TempContent.h"

namespace qv::test {

// Tiles 10 long along +z with a placement area of ±2 × ±1.5 around their middle, a portal, and group
// templates named for their hardness and number ("G2-1"): hardness h has kGroupsPerLevel[h] of them.
// Level definitions of any number of hardness levels are made in code from them.
class LevelTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.f / 50.f;
    static constexpr int kHardnessLevels = 4;
    // Indexed by hardness, giving eight group prefabs in all. A count must not pass 10, because
    // GroupName writes the index as a single digit.
    static constexpr int kGroupsPerLevel[kHardnessLevels] = {2, 3, 1, 2};
    static constexpr int kEndGroups = 2;
    static constexpr float kTileLength = 10.f;
    // Repeats _spawnRange of the tile prefab below; the second number is the reach along z,
    // although it is stored as y. kTileLength and kHeightOffset likewise mirror the end point's z
    // of 10 and _heightOffsetForGroup.
    static constexpr Vec2 kSpawnRange{2.f, 1.5f};
    static constexpr float kHeightOffset = 0.5f;
    static constexpr Vec3 kStart{0.f, 0.f, 20.f};
    static constexpr Vec3 kBackPortal{4.f, 0.f, 2.f};

    LevelTest() {
        // The strings "center" and "end" in the Tile component are the ids of the two children.
        // The collider spans z 0 to 10 and y -1 to 0, so its top is level with the tile's origin
        // and a chain of tiles makes one continuous floor.
        content.Write("prefabs/Tile.prefab.json", R"({ "root": { "id": "root", "name": "Tile",
          "components": [
            { "type": "Tile", "_spawnRange": [2, 1.5], "_centerPoint": "center", "_endPoint": "end",
              "_heightOffsetForGroup": 0.5 },
            { "type": "BoxCollider", "_size": [8, 1, 10], "_center": [0, -0.5, 5] },
            { "type": "NavMeshSource" } ],
          "children": [ { "id": "center", "name": "Center", "transform": { "position": [0, 0, 5] } },
                        { "id": "end", "name": "End", "transform": { "position": [0, 0, 10] } } ] } })");
        content.Write("prefabs/Portal.prefab.json", R"({ "root": { "name": "Portal",
          "components": [ { "type": "Portal" },
                          { "type": "BoxCollider", "_isTrigger": true, "_size": [2, 2, 1], "_center": [0, 1, 0] } ] } })");
        for (int h = 0; h < kHardnessLevels; ++h)
            for (int i = 0; i < kGroupsPerLevel[h]; ++i) WriteGroup(GroupName(h, i));
        for (int i = 0; i < kEndGroups; ++i) WriteGroup("End-" + std::to_string(i));
        // Comes after the prefab files are written, since the portal is loaded from one of them
        // right away.
        generator = Assets::Create<LevelGenerator>();
        generator->SetTownPortal(PrefabRef<Portal>(Assets::LoadPrefab("prefabs/Portal")));
    }

    static std::string GroupName(int hardness, int index) {
        // Overwrites the two digits of a fixed pattern: hardness 2 and index 1 turn "G0-0" into
        // "G2-1". HardnessOf and IndexOf read the same positions back.
        std::string name = "G0-0";
        name[1] = static_cast<char>('0' + hardness);
        name[3] = static_cast<char>('0' + index);
        return name;
    }
    // A group: a crate off its origin, so that its turn shows.
    void WriteGroup(const std::string& name) {
        content.Write("prefabs/" + name + ".prefab.json", R"({ "root": { "name": ")" + name + R"(",
          "components": [ { "type": "Group" } ],
          "children": [ { "name": "Crate", "transform": { "position": [0, 0.5, 1] },
                          "components": [ { "type": "BoxCollider" }, { "type": "NavMeshSource", "_area": "NotWalkable" } ] } ] } })");
    }
    static PrefabRef<Group> GroupPrefab(const std::string& name) {
        return PrefabRef<Group>(Assets::LoadPrefab("prefabs/" + name));
    }
    // The hardness levels 0..maxLevel of the templates above.
    LevelGeneratorDefinition* Definition(int maxLevel) {
        auto* d = Assets::Create<LevelGeneratorDefinition>();
        // One entry per hardness from 0, so maxLevel 0 still gives one level. maxLevel must stay
        // below kHardnessLevels, or the loop reads past kGroupsPerLevel.
        std::vector<SpawnableGroup> levels(static_cast<size_t>(maxLevel + 1));
        for (int h = 0; h <= maxLevel; ++h)
            for (int i = 0; i < kGroupsPerLevel[h]; ++i)
                levels[static_cast<size_t>(h)].Group.push_back(GroupPrefab(GroupName(h, i)));
        d->SetSpawnableGroups(std::move(levels));
        SpawnableGroup end;
        for (int i = 0; i < kEndGroups; ++i) end.Group.push_back(GroupPrefab("End-" + std::to_string(i)));
        d->SetLevelEndGroup(std::move(end));
        d->SetTileTemplate(PrefabRef<Tile>(Assets::LoadPrefab("prefabs/Tile")));
        return d;
    }

    // An entrance with its trigger at `at` and the first tile at kStart.
    LevelGenerationTrigger* Entrance(const std::string& name, const Vec3& at, int level = 0,
                                     int difficulty = 0, int tileLength = 2) {
        GameObject* start = GameObject::Create(name + " Start");
        start->transform()->SetPosition(kStart);
        // Created inactive so that the trigger has its generator, start point and numbers, and the
        // collider its shape, before SetActive brings them to life together.
        GameObject* go = GameObject::CreateInactive(name);
        go->transform()->SetPosition(at);
        auto* trigger = go->AddComponent<LevelGenerationTrigger>();
        auto* volume = go->AddComponent<BoxCollider>();
        volume->SetIsTrigger(true);
        volume->SetSize(Vec3(2.f, 2.f, 2.f));
        // Half the height, so the box stands on the ground from y 0 to 2 and meets the player's
        // capsule, whose centre is at 0.9.
        volume->SetCenter(Vec3(0.f, 1.f, 0.f));
        trigger->SetLevelGenerator(generator);
        trigger->SetLevelStartingPoint(start->transform());
        trigger->SetBackPortalSpawnPoint(kBackPortal);
        trigger->SetLevel(level);
        trigger->SetDifficulty(difficulty);
        trigger->SetTileLength(tileLength);
        go->SetActive(true);
        return trigger;
    }

    // A kinematic stand-in for the player, moved by setting its position.
    QuorviaMover* Player(const Vec3& at) {
        GameObject* go = GameObject::CreateInactive("Player");
        go->transform()->SetPosition(at);
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->SetCenter(Vec3(0.f, 0.9f, 0.f));
        auto* body = go->AddComponent<RigidBody>();
        // Keeps gravity and contacts from moving the body, so the player is exactly where Step
        // last put it.
        body->SetIsKinematic(true);
        auto* mover = go->AddComponent<QuorviaMover>();
        mover->SetBody(body);
        mover->SetMovementData(Assets::Create<ActorMovementData>());
        mover->SetInputChannel(Assets::Create<InputChannel>());
        go->SetActive(true);
        return mover;
    }
    // Moves there and lets the physics step report what it now touches.
    void Step(QuorviaMover* player, const Vec3& to) {
        player->transform()->SetPosition(to);
        Frames(2);
    }

    // The standing level's tiles, in chain order, and the portals anywhere in the scene.
    std::vector<Tile*> Tiles() const {
        std::vector<Tile*> tiles;
        // The level's parts also include the back portal, which has no Tile and is passed over, as
        // are empty references.
        for (const Ref<GameObject>& part : generator->InstantiatedLevel())
            if (part && part->GetComponent<Tile>()) tiles.push_back(part->GetComponent<Tile>());
        return tiles;
    }
    static std::vector<Portal*> PortalsInScene() {
        std::vector<Portal*> portals;
        // Searches below the roots too, because the end portal is a child of its tile while the
        // back portal is a root of its own.
        for (GameObject* root : Engine::Instance().Scenes().GetActiveScene()->RootObjects())
            root->GetComponentsInChildren<Portal>(portals);
        return portals;
    }
    // The group a tile carries, or null.
    static GameObject* GroupOn(const Tile* tile) {
        for (Transform* child : tile->transform()->Children())
            if (child->gameObject()->GetComponent<Group>()) return child->gameObject();
        return nullptr;
    }
    // The hardness of a group named "G<h>-<i>", -1 for any other.
    static int HardnessOf(const GameObject* group) {
        const std::string& n = group ? group->Name() : std::string();
        // "G3-0" gives 3; "End-0" and a null group give -1, so the level-end group is never taken
        // for a group of some hardness.
        return n.size() > 1 && n[0] == 'G' ? n[1] - '0' : -1;
    }
    // Reads the last character, so "End-1" gives 1; the group must not be null.
    static int IndexOf(const GameObject* group) { return group->Name().back() - '0'; }

    void Frames(int count) { engine.RunFrames(count, kFrame); }

    // Declared before the engine, so it is built first and destroyed last: the files outlive the
    // engine that loads from them.
    TempContent content;
    Engine engine;
    LevelGenerator* generator = nullptr;
};

}  // namespace qv::test
