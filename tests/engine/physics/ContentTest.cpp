/*
 * Writes small prefab files to a temporary content root, loads and instantiates them, and checks
 * the physics components that come out. One test compares authored values with the live
 * components, then runs the simulation until a child trigger meets a zone. The other feeds in
 * values outside the accepted range and checks both the logged errors and the replacements. The
 * files must be written before LoadPrefab asks for them.
 */
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/TempContent.h"

using namespace qv;

namespace {

class PhysicsContentTest : public test::PhysicsTest {
  protected:
    test::TempContent content;
};

TEST_F(PhysicsContentTest, CollidersAndBodiesAreAuthoredInPrefabs) {
    content.Write("prefabs/Player.prefab.json", R"({ "root": { "name": "Player",
        "components": [
          { "type": "CapsuleCollider", "_center": [0, 1, 0], "_radius": 0.4, "_height": 1.8, "_direction": 1 },
          { "type": "RigidBody", "_mass": 2, "_useGravity": false, "_freezeRotation": true, "_friction": 0 } ],
        "children": [ { "name": "Reach", "components": [
          { "type": "SphereCollider", "_isTrigger": true, "_radius": 1.5, "_layer": 3 } ] } ] } })");
    content.Write("prefabs/Zone.prefab.json", R"({ "root": { "name": "Zone",
        "components": [ { "type": "BoxCollider", "_isTrigger": true, "_size": [2, 1, 2] } ] } })");
    GameObject* player = Assets::LoadPrefab("prefabs/Player")->Instantiate();
    Assets::LoadPrefab("prefabs/Zone")->Instantiate(Vec3(3, 0, 0), Quat(1, 0, 0, 0));

    auto* capsule = player->GetComponent<CapsuleCollider>();
    auto* body = player->GetComponent<RigidBody>();
    ASSERT_TRUE(capsule && body);
    EXPECT_EQ(capsule->Center(), Vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(capsule->Height(), 1.8f);
    EXPECT_FLOAT_EQ(body->Mass(), 2.f);
    EXPECT_FALSE(body->UseGravity());
    auto* reach = player->transform()->Find("Reach")->gameObject()->GetComponent<SphereCollider>();
    ASSERT_NE(reach, nullptr);
    EXPECT_TRUE(reach->IsTrigger());
    EXPECT_EQ(reach->Layer(), 3);
    // Reach has no RigidBody of its own, so its collider belongs to the body on its parent.
    EXPECT_EQ(reach->AttachedRigidBody(), body);
    EXPECT_EQ(PhysicsWorld::Get().ColliderCount(), 3u);

    // The reach trigger (radius 1.5) meets the zone (x from 2) once the player passes x = 0.5.
    body->SetVelocity({1, 0, 0});
    int steps = 0;
    // At 0.02 per step the trigger should meet the zone near step 25. The limit of 100 steps ends
    // the loop at about x = 2 if no pair forms, and the tolerance of 0.021 below allows one step
    // of overshoot.
    while (PhysicsWorld::Get().TouchingPairCount() == 0 && steps < 100) {
        Steps(1);
        ++steps;
    }
    EXPECT_NEAR(player->transform()->Position().x, 0.5f, 0.021f);
}

TEST_F(PhysicsContentTest, OutOfRangeValuesAreLoggedAndRepaired) {
    content.Write("prefabs/Bad.prefab.json", R"({ "root": { "name": "Bad", "components": [
        { "type": "CapsuleCollider", "_direction": 5, "_layer": 40 },
        { "type": "RigidBody", "_mass": 0 } ] } })");
    LogCapture log;
    GameObject* bad = Assets::LoadPrefab("prefabs/Bad")->Instantiate();
    // One error each for direction 5, layer 40 and mass 0; they fall back to 1, 0 and 1.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_EQ(bad->GetComponent<CapsuleCollider>()->Direction(), 1);
    EXPECT_EQ(bad->GetComponent<CapsuleCollider>()->Layer(), 0);
    EXPECT_FLOAT_EQ(bad->GetComponent<RigidBody>()->Mass(), 1.f);
}

}  // namespace
