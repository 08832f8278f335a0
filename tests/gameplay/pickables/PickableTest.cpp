/*
 * Checks what releasing an item does to tweens still running on it. An item goes back to its pool
 * and is later handed out again, so a tween that lived on would move or shrink it for its next
 * user. Each motion test therefore starts tweens, releases the item halfway and runs on to see
 * that nothing changes.
 */
#include "engine/tween/Tween.h"
#include "tests/gameplay/pools/PoolFixture.h"

namespace qv::test {
namespace {

using PickableTest = PoolFixture;

TEST_F(PickableTest, ReleasingAShrinkingItemRestoresItsScaleAndDropsTheShrinksCompletion) {
    Pickable* item = pool->TakeFromPool();
    bool shrinkCompleted = false;
    Tween::Scale(item->transform(), Vec3(math::kEpsilon), 0.5f).OnComplete([&] { shrinkCompleted = true; });
    Run(4);
    // Makes sure the shrink is well under way, so the restored scale below is not just one that
    // never changed.
    ASSERT_LT(item->transform()->LocalScale().x, 0.2f);

    item->ReleaseToPool();
    ExpectVecNear(item->transform()->LocalScale(), kTemplateScale);
    EXPECT_FALSE(item->gameObject()->ActiveSelf());
    EXPECT_EQ(pool->IdleCount(), 1u);
    // Gives a surviving tween time to act. The completion must not run either, as it would act on
    // an item already back in the pool.
    Run(10);
    EXPECT_FALSE(shrinkCompleted);
    ExpectVecNear(item->transform()->LocalScale(), kTemplateScale);

    Pickable* next = pool->TakeFromPool();
    EXPECT_EQ(next, item);
    ExpectVecNear(next->transform()->LocalScale(), kTemplateScale);
}

TEST_F(PickableTest, ReleasingStopsEveryMotionOfTheItem) {
    Pickable* item = pool->TakeFromPool();
    Tween::Move(item->transform(), Vec3(10, 0, 0), 1.f);
    Tween::LocalRotate(item->transform(), Vec3(0, 90, 0), 1.f);
    Run(2);
    // The place reached so far is kept: releasing restores the scale but does not move the item
    // back.
    const Vec3 where = item->transform()->Position();
    item->ReleaseToPool();
    Run(20);
    ExpectVecNear(item->transform()->Position(), where);
}

TEST_F(PickableTest, SellValueComesFromTheKind) {
    EXPECT_EQ(pool->TakeFromPool()->SellValue(), 7);
}

}  // namespace
}  // namespace qv::test
