/*
 * Checks that an id stops working for good once its slot is freed, even after the slot is used
 * again. An id pairs an index, which is reused, with a generation, which changes on reuse, so an
 * old copy can be told from the current holder. The pool is tested alone first, then through
 * components that leave and enter the world. The last test ties the lifetime of the world to its
 * engine.
 */
#include "engine/physics/detail/IdPool.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace qv;

namespace {

TEST(IdPoolTest, FreedIndicesComeBackUnderANewGenerationAndStaleIdsStayDead) {
    detail::IdPool<BodyId> pool;
    EXPECT_FALSE(pool.Valid(BodyId{}));
    const BodyId a = pool.Allocate(), b = pool.Allocate();
    EXPECT_EQ(a.index, 0u);
    EXPECT_EQ(b.index, 1u);
    EXPECT_FALSE(a.IsNull());
    pool.Free(a);
    EXPECT_FALSE(pool.Valid(a));
    EXPECT_FALSE(pool.Valid({a.index, a.generation + 1})) << "a free index resolves under no generation";
    const BodyId c = pool.Allocate();
    EXPECT_EQ(c.index, a.index);
    EXPECT_NE(c.generation, a.generation);
    EXPECT_TRUE(pool.Valid(c));
    EXPECT_FALSE(pool.Valid(a));
    pool.Free(a);  // stale: must not free its successor
    EXPECT_TRUE(pool.Valid(c));
    // The live ids are b and c; the stale Free did not lower the count.
    EXPECT_EQ(pool.LiveCount(), 2u);
    // The most recently freed index is reused first; the pool does not grow while indices are free.
    pool.Free(b);
    pool.Free(c);
    EXPECT_EQ(pool.Allocate().index, c.index);
    EXPECT_EQ(pool.Allocate().index, b.index);
    EXPECT_EQ(pool.Capacity(), 2u);
}

class PhysicsIdTest : public test::PhysicsTest {};

TEST_F(PhysicsIdTest, AnIdThatLeftTheWorldNeverActsOnWhatReusesItsSlot) {
    GameObject* first = Actor("First", {0, 0, 0});
    auto* firstBody = first->GetComponent<RigidBody>();
    auto* firstCollider = first->GetComponent<Collider>();
    // Copies are taken first because disabling a component resets its WorldId to null.
    const BodyId oldBody = firstBody->WorldId();
    const ColliderId oldCollider = firstCollider->WorldId();
    firstCollider->SetEnabled(false);
    firstBody->SetEnabled(false);
    EXPECT_TRUE(firstBody->WorldId().IsNull());
    EXPECT_TRUE(firstCollider->WorldId().IsNull());

    GameObject* second = Actor("Second", {5, 0, 0});
    auto* body = second->GetComponent<RigidBody>();
    auto* collider = second->GetComponent<Collider>();
    // Slot reuse is a precondition: had Second landed in other slots, the stale calls below would
    // prove nothing.
    ASSERT_EQ(body->WorldId().index, oldBody.index);
    ASSERT_EQ(collider->WorldId().index, oldCollider.index);

    PhysicsWorld& world = PhysicsWorld::Get();
    EXPECT_FALSE(world.Contains(oldBody));
    EXPECT_FALSE(world.Contains(oldCollider));
    // With stale ids, writes and removals do nothing, while reads give a zero velocity and a null
    // body.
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
    Steps(1);
    EXPECT_EQ(second->transform()->Position(), Vec3(5, 0, 0));
}

TEST(PhysicsWorldTest, GoesWithItsEngine) {
    {
        Engine engine;
        // Adding a collider is enough to bring the world into being; Find looks for one and does
        // not create it.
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
