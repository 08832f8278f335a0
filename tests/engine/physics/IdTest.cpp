/*
 * Checks that ids of bodies and colliders stop working once their owner leaves the world, and that
 * the world itself ends with its engine. The first test frees two slots, lets a second object take
 * them, then uses the old ids on the world and confirms that the new owner is untouched.
 */
#include "tests/engine/physics/PhysicsFixture.h"

using namespace qv;

namespace {

class PhysicsIdTest : public test::PhysicsTest {};

TEST_F(PhysicsIdTest, AnIdThatLeftTheWorldNeverActsOnWhatReusesItsSlot) {
    GameObject* first = Actor("First", {0, 0, 0});
    auto* firstBody = first->GetComponent<RigidBody>();
    auto* firstCollider = first->GetComponent<Collider>();
    const BodyId oldBody = firstBody->WorldId();
    const ColliderId oldCollider = firstCollider->WorldId();
    // Disabling removes both from the world and nulls the components' own ids, so the copies taken
    // above are the stale ones.
    firstCollider->SetEnabled(false);
    firstBody->SetEnabled(false);
    EXPECT_TRUE(firstBody->WorldId().IsNull());
    EXPECT_TRUE(firstCollider->WorldId().IsNull());

    GameObject* second = Actor("Second", {5, 0, 0});
    auto* body = second->GetComponent<RigidBody>();
    auto* collider = second->GetComponent<Collider>();
    // Without reuse of the same slots the checks below would prove nothing, hence ASSERT.
    ASSERT_EQ(body->WorldId().index, oldBody.index);
    ASSERT_EQ(collider->WorldId().index, oldCollider.index);

    PhysicsWorld& world = PhysicsWorld::Get();
    EXPECT_FALSE(world.Contains(oldBody));
    EXPECT_FALSE(world.Contains(oldCollider));
    world.SetVelocity(oldBody, {9, 9, 9});
    world.BodyChanged(oldBody);
    world.RemoveBody(oldBody);
    world.RemoveCollider(oldCollider);
    EXPECT_EQ(world.Velocity(oldBody), Vec3(0.f));
    EXPECT_EQ(world.AttachedBody(oldCollider), nullptr);

    EXPECT_EQ(body->Velocity(), Vec3(0.f));
    EXPECT_EQ(collider->AttachedRigidBody(), body);
    EXPECT_EQ(world.BodyCount(), 1u);
    EXPECT_EQ(world.ColliderCount(), 1u);
    // A velocity of 9 that slipped through would show here as a shift of 0.18 along each axis.
    Steps(1);
    EXPECT_EQ(second->transform()->Position(), Vec3(5, 0, 0));
}

TEST(PhysicsWorldTest, GoesWithItsEngine) {
    {
        // The inner scope destroys this engine, and its world with it, before the next one is
        // built.
        Engine engine;
        GameObject::Create("a")->AddComponent<SphereCollider>();
        ASSERT_NE(PhysicsWorld::Find(), nullptr);
    }
    EXPECT_EQ(PhysicsWorld::Find(), nullptr);
    Engine engine;
    EXPECT_EQ(PhysicsWorld::Find(), nullptr) << "a new engine starts without a world";
    auto* sphere = GameObject::Create("b")->AddComponent<SphereCollider>();
    EXPECT_EQ(PhysicsWorld::Get().ColliderCount(), 1u);
    EXPECT_TRUE(PhysicsWorld::Get().Contains(sphere->WorldId()));
}

}  // namespace
