/*
 * Describes how a pool lends out clones of its template and takes them back. Returned objects are
 * switched off and wait in a queue, the oldest leaves first, and a clone is made when none is
 * waiting. MaxSize limits the queue when an object comes back, not how many are lent out. Idle
 * objects and the informer belong to a scene, while the pool outlives it, so the later tests check
 * that it forgets what is gone.
 */
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "tests/gameplay/pools/PoolFixture.h"

namespace qv::test {
namespace {

using ObjectPoolTest = PoolFixture;

TEST_F(ObjectPoolTest, AnEmptyPoolClonesTheTemplateAndAReturnedObjectComesBackActivated) {
    Pickable* first = pool->TakeFromPool();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject()->ActiveInHierarchy());
    EXPECT_EQ(first->Definition(), definition);
    ExpectVecNear(first->transform()->Position(), Vec3(1, 2, 3));  // the template's own placement
    ExpectVecNear(first->DefaultLocalScale(), kTemplateScale);

    first->transform()->SetPosition(Vec3(9, 0, 0));
    pool->PutBackToPool(first);
    EXPECT_FALSE(first->gameObject()->ActiveSelf());
    EXPECT_EQ(pool->IdleCount(), 1u);

    Pickable* again = pool->TakeFromPool();
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->gameObject()->ActiveInHierarchy());
    ExpectVecNear(again->transform()->Position(),
                  Vec3(9, 0, 0));  // left where it came back; callers place it
    EXPECT_EQ(pool->IdleCount(), 0u);
}

TEST_F(ObjectPoolTest, IdleObjectsAreHandedOutOldestFirst) {
    // Room for all four, so that none is destroyed on its return.
    pool->SetMaxSize(10);
    std::vector<Pickable*> taken;
    for (int i = 0; i < 4; ++i) taken.push_back(pool->TakeFromPool());
    // Returned in a mixed order that is neither the order of taking nor its reverse. A stack would
    // hand them out as 1, 3, 0, 2.
    for (int i : {2, 0, 3, 1}) pool->PutBackToPool(taken[i]);
    for (int i : {2, 0, 3, 1}) EXPECT_EQ(pool->TakeFromPool(), taken[i]);
    // The queue is empty again, so the fifth take has to make a new clone.
    Pickable* fresh = pool->TakeFromPool();
    for (Pickable* p : taken) EXPECT_NE(fresh, p);
}

struct MaxSizeCase {
    int maxSize;
    int returned;
    int queued;  // the rest are destroyed, in return order
};

TEST_F(ObjectPoolTest, AnObjectIsQueuedUnlessMoreThanMaxSizeAreWaiting) {
    // The count is compared before the object is added, so one more than MaxSize can wait. With 2
    // and four returns, the first three find 0, 1 and 2 waiting and are queued; the fourth finds 3
    // and is destroyed.
    const MaxSizeCase cases[] = {{2, 4, 3}, {0, 2, 1}, {0, 1, 1}, {1, 5, 2}, {3, 3, 3}};
    for (const MaxSizeCase& c : cases) {
        SCOPED_TRACE("MaxSize " + std::to_string(c.maxSize) + ", returning " + std::to_string(c.returned));
        pool->SetMaxSize(c.maxSize);
        // A Ref turns empty when its object is destroyed, which a plain pointer would not show.
        std::vector<Ref<Pickable>> items;
        // All are taken before the first is returned, otherwise the pool would hand out the same
        // object again.
        for (int i = 0; i < c.returned; ++i) items.emplace_back(pool->TakeFromPool());
        for (auto& item : items) pool->PutBackToPool(item.get());
        Run(1);  // destruction lands at the end of a frame
        EXPECT_EQ(pool->IdleCount(), static_cast<size_t>(c.queued));
        for (int i = 0; i < c.returned; ++i)
            EXPECT_EQ(static_cast<bool>(items[i]), i < c.queued) << "item " << i;
        while (pool->IdleCount() > 0) Object::Destroy(pool->TakeFromPool()->gameObject());
        Run(1);
    }
}

class ObjectPoolSceneTest : public PoolFixture {
  protected:
    void SetUp() override {
        // Two empty scenes, so that what is found in them comes from the pool.
        for (const char* name : {"Town", "Farm"}) engine.Scenes().AddToBuildList({name, "", [](Scene&) {}});
        engine.Scenes().LoadScene(0);
    }
};

// The pool is kept across the change while its objects are not. The first take in the new scene
// must make a new clone and a new informer there.
TEST_F(ObjectPoolSceneTest, ASceneChangeForgetsIdleObjectsAndTheSentinel) {
    Ref<Pickable> a = pool->TakeFromPool();
    Ref<Pickable> b = pool->TakeFromPool();
    Ref<PoolInformer> townSentinel = pool->Informer();
    ASSERT_TRUE(townSentinel);
    EXPECT_EQ(townSentinel->gameObject()->GetScene(), engine.Scenes().GetActiveScene());
    // Only idle objects are affected by the checks below, so both go back before the change.
    pool->PutBackToPool(a.get());
    pool->PutBackToPool(b.get());

    engine.Scenes().LoadScene("Farm");
    EXPECT_FALSE(townSentinel);
    EXPECT_FALSE(a);
    EXPECT_EQ(pool->Informer(), nullptr);
    EXPECT_EQ(pool->IdleCount(), 0u);

    Pickable* fresh = pool->TakeFromPool();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->gameObject()->GetScene()->Name(), "Farm");
    ASSERT_NE(pool->Informer(), nullptr);
    EXPECT_EQ(pool->Informer()->gameObject()->GetScene()->Name(), "Farm");
}

// A return may come before any take in a scene, when no informer exists yet. The object must still
// be queued and not lost when the first take creates the informer.
TEST_F(ObjectPoolSceneTest, AnObjectReturnedBeforeTheFirstTakeOfASceneIsHandedOutByIt) {
    pool->TakeFromPool();
    engine.Scenes().LoadScene("Farm");
    // Cloned straight from the template, past the pool, so that no take happens.
    Pickable* stray = pool->Behaviour().Instantiate();
    pool->PutBackToPool(stray);
    EXPECT_EQ(pool->Informer(), nullptr);
    EXPECT_EQ(pool->TakeFromPool(), stray);
    EXPECT_NE(pool->Informer(), nullptr);
}

TEST_F(ObjectPoolTest, AnIdleObjectDestroyedWithItsParentIsSkipped) {
    GameObject* shelf = GameObject::Create("Shelf");
    Pickable* item = pool->TakeFromPool();
    // Returning does not undo the parenting, so the waiting item is destroyed along with the shelf
    // and leaves a dead entry in the queue.
    item->transform()->SetParent(shelf->transform());
    pool->PutBackToPool(item);
    Object::Destroy(shelf);
    Run(1);
    Pickable* next = pool->TakeFromPool();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->gameObject()->ActiveInHierarchy());
    EXPECT_EQ(pool->IdleCount(), 0u);
}

TEST_F(ObjectPoolTest, ReturningAnObjectThatIsAlreadyWaitingIsLoggedAndIgnored) {
    LogCapture log;
    Pickable* item = pool->TakeFromPool();
    pool->PutBackToPool(item);
    pool->PutBackToPool(item);
    EXPECT_EQ(pool->IdleCount(), 1u);
    EXPECT_TRUE(log.Contains("twice"));
    // A second entry would hand the same object to two users. The first take empties the queue, so
    // the next one must give another object.
    EXPECT_EQ(pool->TakeFromPool(), item);
    EXPECT_NE(pool->TakeFromPool(), item);
}

TEST_F(ObjectPoolTest, APoolWithoutTemplateLogsAndGivesNothing) {
    LogCapture log;
    auto* empty = Assets::Load<PickablePool>("assets/EmptyPool");
    EXPECT_EQ(empty->TakeFromPool(), nullptr);
    EXPECT_EQ(empty->PickableDefinition(), nullptr);
    // One error for each of the two calls, and both return null instead of failing.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(ObjectPoolTest, PickablePoolReadsItsKindFromTheTemplateWithoutWakingAnything) {
    // An unchanged number of live objects shows that the kind is read from the template itself,
    // without a clone made for the purpose.
    const size_t liveBefore = ObjectTable::LiveCount();
    EXPECT_EQ(pool->PickableDefinition(), definition);
    EXPECT_EQ(ObjectTable::LiveCount(), liveBefore);
    EXPECT_EQ(pool->Informer(), nullptr);
    EXPECT_EQ(pool->IdleCount(), 0u);
}

}  // namespace
}  // namespace qv::test
