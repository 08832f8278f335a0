// The one id pool of the engine: objects, colliders and bodies are all numbered by it.
#include "engine/core/IdPool.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

using namespace qv;

namespace {

using PoolTestId = SlotId<struct PoolTestIdTag>;

TEST(IdPoolTest, FreedIndicesComeBackUnderANewGenerationAndStaleIdsStayDead) {
    IdPool<PoolTestId> pool;
    // A default id must resolve to nothing, even before the first allocation.
    EXPECT_FALSE(pool.Valid(PoolTestId{}));
    const PoolTestId a = pool.Allocate(), b = pool.Allocate();
    EXPECT_EQ(a.index, 0u);
    EXPECT_EQ(b.index, 1u);
    EXPECT_FALSE(a.IsNull());
    pool.Free(a);
    EXPECT_FALSE(pool.Valid(a));
    EXPECT_FALSE(pool.Valid({a.index, a.generation + 1})) << "a free index resolves under no generation";
    const PoolTestId c = pool.Allocate();
    EXPECT_EQ(c.index, a.index);
    // The index alone cannot tell the old holder from the new one; the differing generation is
    // what keeps a dead.
    EXPECT_NE(c.generation, a.generation);
    EXPECT_TRUE(pool.Valid(c));
    EXPECT_FALSE(pool.Valid(a));
    pool.Free(a);  // stale: must not free its successor
    EXPECT_TRUE(pool.Valid(c));
    // The two are b and c: the stale free must not lower the count either.
    EXPECT_EQ(pool.LiveCount(), 2u);
    // The most recently freed index is reused first; the pool does not grow while indices are free.
    pool.Free(b);
    // With b (index 1) freed before c (index 0), the allocations below must give 0 and then 1, and
    // the capacity stays at the two slots made at the start.
    pool.Free(c);
    EXPECT_EQ(pool.Allocate().index, c.index);
    EXPECT_EQ(pool.Allocate().index, b.index);
    EXPECT_EQ(pool.Capacity(), 2u);
}

TEST(IdPoolTest, ASlotsValueIsFoundOnlyThroughItsLiveId) {
    int a = 1, b = 2;
    IdPool<PoolTestId, int*> pool;
    const PoolTestId first = pool.Allocate(&a);
    EXPECT_EQ(pool.Get(first), &a);
    EXPECT_EQ(pool.Get(PoolTestId{}), nullptr);
    pool.Free(first);
    EXPECT_EQ(pool.Get(first), nullptr);
    EXPECT_EQ(pool.Get(first, &b), &b) << "the fallback for a stale id";
    const PoolTestId second = pool.Allocate(&b);
    // Makes sure the slot really is reused, as otherwise the stale lookup below would prove
    // nothing.
    EXPECT_EQ(second.index, first.index);
    EXPECT_EQ(pool.Get(first), nullptr) << "not its successor's value";
    EXPECT_EQ(pool.Get(second), &b);
}

TEST(IdPoolTest, ObjectsAreNumberedByIt) {
    Engine engine;
    const size_t before = ObjectTable::LiveCount();
    GameObject* go = GameObject::CreateInactive("Numbered");
    const ObjectId id = go->Id();
    EXPECT_FALSE(id.IsNull());
    EXPECT_EQ(ObjectTable::Get(id), go);
    // Not an exact number, because one game object may bring further numbered objects with it.
    EXPECT_GT(ObjectTable::LiveCount(), before);
    // Destroyed on the spot, so the id must be dead by the next line without a frame being run.
    Object::DestroyImmediate(go);
    EXPECT_EQ(ObjectTable::Get(id), nullptr);
    // Back to the exact count, so whatever was numbered along with the object has been freed too.
    EXPECT_EQ(ObjectTable::LiveCount(), before);
}

}  // namespace
