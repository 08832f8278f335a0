/*
 * Checks how dynamic, kinematic and static bodies move, collide and turn over fixed physics steps.
 * Tests build their objects in code, set velocities and flags, usually advance the world with
 * Steps(n), then compare transforms and velocities with values worked out from kDt and kG. Those
 * values hold as long as a step lasts 0.02 s and gravity is 9.81. Contact results get a tolerance,
 * while anything that must not move or turn at all is compared exactly.
 */
#include <cmath>

#include "engine/core/Time.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace qv;

namespace {

class BodyTest : public test::PhysicsTest {
  protected:
    static constexpr float kDt = 0.02f;
    static constexpr float kG = 9.81f;

    // The centre at y = -0.5 and the height of 1 put the top face at y = 0, so a character at rest
    // reads a height of 0. The slab reaches 20 units from the origin along x and z.
    GameObject* Ground() {
        GameObject* go = GameObject::Create("Ground");
        go->transform()->SetPosition({0, -0.5f, 0});
        go->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        return go;
    }
    // A capsule whose transform sits at its feet, as a character's does.
    RigidBody* Character(const Vec3& feet) {
        GameObject* go = GameObject::Create("Character");
        go->transform()->SetPosition(feet);
        auto* capsule = go->AddComponent<CapsuleCollider>();
        // Raising the centre puts the capsule's lowest point at the transform, so tests read the
        // height of the feet straight from Position().y.
        capsule->SetCenter({0, 1, 0});
        auto* body = go->AddComponent<RigidBody>();
        body->SetFreezeRotation(true);
        return body;
    }
};

// Sets the horizontal velocity every physics step and keeps the vertical one, as the player mover does.
struct HorizontalMover : Component {
    Vec3 velocity{0.f};
    void OnPhysicsStep() override {
        RigidBody* rb = GetComponent<RigidBody>();
        // Passing the current y back keeps the falling speed gained so far; a zero there would
        // restart the fall on each step.
        rb->SetVelocity({velocity.x, rb->Velocity().y, velocity.z});
    }
};

TEST_F(BodyTest, WorldIsCreatedByTheFirstColliderWithEarthGravity) {
    // Has to come before the first AddComponent of a collider, since that call is what creates the
    // world.
    EXPECT_EQ(PhysicsWorld::Find(), nullptr);
    GameObject::Create("a")->AddComponent<SphereCollider>();
    ASSERT_NE(PhysicsWorld::Find(), nullptr);
    EXPECT_EQ(PhysicsWorld::Get().Gravity(), Vec3(0, -9.81f, 0));
    EXPECT_EQ(PhysicsWorld::Get().ColliderCount(), 1u);
}

TEST_F(BodyTest, VerticalVelocityFollowsGravityWhileHorizontalIsSetEachStep) {
    RigidBody* body = Character({0, 0, 0});
    body->gameObject()->AddComponent<HorizontalMover>()->velocity = {3, 0, -2};
    const int n = 50;
    Steps(n);
    const float moved = kDt * static_cast<float>(n);
    const Vec3 p = body->transform()->Position();
    EXPECT_NEAR(p.x, 3 * moved, 1e-3f);
    EXPECT_NEAR(p.z, -2 * moved, 1e-3f);
    EXPECT_NEAR(body->Velocity().y, -kG * kDt * n, 1e-3f);
    // Velocity is updated before position within a step, so step k moves the body by g * dt * dt *
    // k, and the sum gives n(n + 1) / 2. For 50 steps that is 9.81 * 0.0004 * 1275, about 5.003
    // down; the continuous formula would give 4.905 and fail.
    EXPECT_NEAR(p.y, -kG * kDt * kDt * n * (n + 1) / 2.f, 2e-3f);
}

TEST_F(BodyTest, CharacterLandsOnTheGroundAndWalksAtTheSetSpeed) {
    Ground();
    RigidBody* body = Character({0, 0.5f, 0});
    body->gameObject()->AddComponent<HorizontalMover>()->velocity = {2, 0, 0};
    const int n = 100;
    Steps(n);
    const Vec3 p = body->transform()->Position();
    EXPECT_NEAR(p.y, 0.f, 0.05f) << "the feet rest on the ground";
    EXPECT_NEAR(body->Velocity().y, 0.f, 0.1f);
    // 100 steps last 2 s, so at speed 2 the character reaches x = 4, well within the slab.
    // Friction must not slow it, because the mover restores the speed.
    EXPECT_NEAR(p.x, 2 * kDt * n, 0.02f);
    EXPECT_EQ(body->transform()->Rotation(), Quat(1, 0, 0, 0));
}

TEST_F(BodyTest, GravityOffAndKinematicBodiesStayWhereTheyAre) {
    RigidBody* floating = Character({0, 5, 0});
    floating->SetUseGravity(false);
    RigidBody* carried = Character({3, 5, 0});
    carried->SetIsKinematic(true);
    Steps(20);
    EXPECT_EQ(floating->transform()->Position(), Vec3(0, 5, 0));
    EXPECT_EQ(carried->transform()->Position(), Vec3(3, 5, 0));
    floating->SetUseGravity(true);
    Steps(1);
    EXPECT_LT(floating->transform()->Position().y, 5.f);
}

// Kinematic and static solids never pair with each other, but a dynamic body meets them all: walls made
// kinematic after they joined, walls moved by code into its way, and walls that were dynamic first.
TEST_F(BodyTest, ADynamicBodyIsStoppedByEveryKindOfWallInItsWay) {
    enum class Wall { Static, Kinematic, MadeKinematicLater, MovedIntoTheWay, DynamicMadeKinematic };
    for (const Wall kind : {Wall::Static, Wall::Kinematic, Wall::MadeKinematicLater, Wall::MovedIntoTheWay,
                            Wall::DynamicMadeKinematic}) {
        SCOPED_TRACE(static_cast<int>(kind));
        RigidBody* walker = Character({0, 0, 0});
        walker->SetUseGravity(false);
        walker->gameObject()->AddComponent<HorizontalMover>()->velocity = {2, 0, 0};
        GameObject* wall = GameObject::Create("Wall");
        wall->transform()->SetPosition({kind == Wall::MovedIntoTheWay ? 30.f : 3.f, 1, 0});
        wall->AddComponent<BoxCollider>()->SetSize({1, 4, 4});
        if (kind != Wall::Static) {
            auto* body = wall->AddComponent<RigidBody>();
            body->SetUseGravity(false);
            // A wall that turns kinematic later starts as a dynamic body here, and the lack of
            // gravity keeps it in place for the five steps before the switch.
            body->SetIsKinematic(kind == Wall::Kinematic || kind == Wall::MovedIntoTheWay);
        }
        Steps(5);
        if (kind == Wall::MadeKinematicLater || kind == Wall::DynamicMadeKinematic)
            wall->GetComponent<RigidBody>()->SetIsKinematic(true);
        if (kind == Wall::MovedIntoTheWay) wall->transform()->SetPosition({3, 1, 0});
        Steps(95);  // unhindered it would be at x = 4
        // The wall's near face is at x = 2.5 and the capsule's radius is 0.5, so the walker should
        // stop near x = 2.
        EXPECT_LT(walker->transform()->Position().x, 2.1f);
        EXPECT_GT(walker->transform()->Position().x, 1.8f);
        // Both objects must be gone before the next kind of wall is tried, as it uses the same
        // places.
        Object::Destroy(walker->gameObject());
        Object::Destroy(wall);
        Steps(1);
    }
}

TEST_F(BodyTest, MovingADynamicBodyByCodeTeleportsIt) {
    RigidBody* body = Character({0, 0, 0});
    body->SetUseGravity(false);
    body->SetVelocity({1, 0, 0});
    Steps(5);
    body->transform()->SetPosition({10, 2, 0});
    Steps(1);
    // One step at speed 1 adds 0.02 to the new x of 10. The 0.1 travelled before the move must not
    // show, and the velocity must survive it.
    EXPECT_NEAR(body->transform()->Position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(body->transform()->Position().y, 2.f, 1e-5f);
    EXPECT_NEAR(body->Velocity().x, 1.f, 1e-5f);
}

TEST_F(BodyTest, VelocitySetWhileOutsideTheWorldIsKept) {
    RigidBody* body = Character({0, 0, 0});
    body->SetUseGravity(false);
    // Disabling takes the body out of the world, so the component itself has to hold the velocity
    // and hand it over when enabled again: 4 * 0.02 = 0.08 after one step.
    body->SetEnabled(false);
    body->SetVelocity({0, 0, 4});
    EXPECT_EQ(body->Velocity(), Vec3(0, 0, 4));
    body->SetEnabled(true);
    Steps(1);
    EXPECT_NEAR(body->transform()->Position().z, 0.08f, 1e-5f);
}

struct TipCase {
    bool freeze;
    bool expectTurned;
};

class TipTest : public BodyTest, public ::testing::WithParamInterface<TipCase> {};

// A cube dropped half over a ledge tips over its edge, unless its rotation is locked.
TEST_P(TipTest, LockedRotationIsNeverTurnedByCollisions) {
    GameObject* ledge = GameObject::Create("Ledge");
    ledge->transform()->SetPosition({-5, -0.5f, 0});
    ledge->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
    GameObject* cube = GameObject::Create("Cube");
    // The ledge ends at x = 0 with its top at y = 0. The cube's centre at x = 0.3 is past that
    // edge, so its weight turns it unless rotation is locked.
    cube->transform()->SetPosition({0.3f, 0.6f, 0});
    cube->AddComponent<BoxCollider>();
    auto* body = cube->AddComponent<RigidBody>();
    body->SetFreezeRotation(GetParam().freeze);
    body->SetFriction(0.5f);
    Steps(60);
    const float angle = glm::degrees(glm::angle(cube->transform()->Rotation()));
    if (GetParam().expectTurned) {
        EXPECT_GT(angle, 5.f);
    } else {
        // Exact equality, because a locked body must not pick up even a tiny turn or spin from the
        // contact.
        EXPECT_EQ(cube->transform()->Rotation(), Quat(1, 0, 0, 0));
        EXPECT_EQ(body->AngularVelocity(), Vec3(0.f));
    }
}

INSTANTIATE_TEST_SUITE_P(Rotation, TipTest, ::testing::Values(TipCase{true, false}, TipCase{false, true}));

}  // namespace
