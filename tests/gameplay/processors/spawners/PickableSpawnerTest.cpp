// The spawner's production: one item per effective interval while the pile has room, at most one per
// frame, newest first out, and a pile that turns with its stacking point but is never scaled by it.
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MethodRegistry.h"
#include "gameplay/helpers/QuorviaHelper.h"
#include "gameplay/processors/spawners/PickableSpawner.h"
#include "gameplay/processors/spawners/SpawnerDefinition.h"
#include "tests/gameplay/inventory/InventoryFixture.h"

namespace qv::test {
namespace {

constexpr float kStep = 0.125f;  // exact in binary, so timers meet their intervals without rounding
// Capacity is 2 x 2 x 1 = 4, so at one item per four frames the pile is full after 16 frames.
const RowColumnHeight kTwoByTwo{2, 2, 1, 0.5f, 0.6f};

// One definition is shared by every spawner a test makes, so a test changes it before calling
// MakeSpawner. Time is counted in frames of kStep: the interval of 0.5 s takes four of them and
// the jump of 0.25 s takes two.
class PickableSpawnerTest : public InventoryFixture {
  protected:
    PickableSpawnerTest() {
        definition = Assets::Create<SpawnerDefinition>();
        definition->SetSpawningPickable(wheat);
        definition->SetSpawnInterval(0.5f);
        definition->SetSpawningLayout(kTwoByTwo);
        definition->SetJumpDuration(0.25f);
        // The stacking point lies away from kSpawnerAt, so an item still at the building cannot be
        // mistaken for one that has reached its slot.
        point = GameObject::Create("Zone")->transform();
        point->SetPosition(Vec3(0.f, 0.f, -2.f));
    }

    PickableSpawner* MakeSpawner(bool withPoint = true) {
        // The object stays inactive until the definition is set, so the component never wakes
        // without one. The stacking point follows after activation, and passing false leaves it
        // out to test a spawner without a feeding zone.
        GameObject* go = GameObject::CreateInactive("Spawner");
        go->transform()->SetPosition(kSpawnerAt);
        auto* s = go->AddComponent<PickableSpawner>();
        s->SetDefinition(definition);
        go->SetActive(true);
        if (withPoint) s->SetStockpilePoint(point);
        return s;
    }

    // Runs frames and returns those in which the pile grew.
    std::vector<int> SpawnFrames(PickableSpawner* s, int frames, float dt = kStep) {
        // Frame numbers start at 0 in every call, while the spawner's timer carries on from the
        // previous call. The pile is compared before and after each frame, so items must be taken
        // between calls and not during one.
        std::vector<int> at;
        for (int f = 0; f < frames; ++f) {
            const int before = s->PileCount();
            engine.Frame(dt);
            EXPECT_LE(s->PileCount() - before, 1) << "frame " << f;
            if (s->PileCount() > before) at.push_back(f);
        }
        return at;
    }

    // Applies the point's position and rotation but leaves out its scale, in line with the rule
    // that the pile is never scaled.
    Vec3 SlotInWorld(int index) const {
        return point->Position() + point->Rotation() * QuorviaHelper::GetPoint(index, kTwoByTwo);
    }

    static constexpr Vec3 kSpawnerAt{4.f, 0.f, 1.f};
    SpawnerDefinition* definition = nullptr;
    Transform* point = nullptr;
};

TEST_F(PickableSpawnerTest, FillsThePileStopsWhenFullAndResumesAfterATake) {
    PickableSpawner* s = MakeSpawner();
    // 0.5 s in frames of 0.125 s: the fourth frame of each interval spawns.
    EXPECT_EQ(SpawnFrames(s, 16), (std::vector<int>{3, 7, 11, 15}));
    EXPECT_EQ(SpawnFrames(s, 20), std::vector<int>{}) << "a 2 x 2 x 1 pile holds four";
    EXPECT_FLOAT_EQ(s->CurrentTimer(), 0.f) << "the timer waits while the pile is full";
    ASSERT_NE(s->GetProduct(), nullptr);
    // The timer stood at 0 while the pile was full, so the replacement comes in the fourth frame,
    // index 3. It fills the pile again, and the other four frames therefore add nothing.
    EXPECT_EQ(SpawnFrames(s, 8), std::vector<int>{3}) << "one full interval after the take";
    EXPECT_EQ(s->PileCount(), 4);
}

TEST_F(PickableSpawnerTest, UpgradesShortenTheIntervalWithoutResettingTheTimer) {
    struct Case {
        int upgrades;
        float effective;
        int firstSpawnFrame;
    };
    definition->SetSpawnInterval(3.f);
    // The effective interval is the base divided by one plus the number of upgrades: 3 / 1, 3 / 2
    // and 3 / 3. At 0.125 s a frame these take 24, 12 and 8 frames, hence the indices 23, 11 and
    // 7.
    for (const Case c : {Case{0, 3.f, 23}, Case{1, 1.5f, 11}, Case{2, 1.f, 7}}) {
        SCOPED_TRACE(c.upgrades);
        PickableSpawner* s = MakeSpawner();
        for (int i = 0; i < c.upgrades; ++i) s->Upgrade();
        EXPECT_EQ(s->WorkSpeedMultiplier(), c.upgrades);
        EXPECT_FLOAT_EQ(s->EffectiveInterval(), c.effective);
        const std::vector<int> at = SpawnFrames(s, c.firstSpawnFrame + 1);
        EXPECT_EQ(at, std::vector<int>{c.firstSpawnFrame});
        Object::Destroy(s->gameObject());
    }

    // 1.25 s gathered towards 3 s, then an upgrade: 1.5 s is reached two frames later.
    PickableSpawner* s = MakeSpawner();
    EXPECT_EQ(SpawnFrames(s, 10), std::vector<int>{});
    s->Upgrade();
    // An upgrade keeps the gathered seconds as they are. Scaling them with the interval would
    // leave 0.625 s and delay the next item.
    EXPECT_FLOAT_EQ(s->CurrentTimer(), 1.25f);
    EXPECT_EQ(SpawnFrames(s, 2), std::vector<int>{1});
}

TEST_F(PickableSpawnerTest, ALongFrameSpawnsOneItemAndDropsTheSurplus) {
    definition->SetSpawnInterval(0.1f);
    PickableSpawner* s = MakeSpawner();
    // Uses the longest frame the clock allows. Three such frames stay below the capacity of four,
    // so a full pile cannot hide a second item spawned in one frame.
    const float longFrame = engine.GetClock().maximumDeltaTime;
    EXPECT_EQ(SpawnFrames(s, 3, longFrame), (std::vector<int>{0, 1, 2}));
    // The timer returns to zero rather than keeping what is left beyond the interval, so no
    // backlog builds up.
    EXPECT_FLOAT_EQ(s->CurrentTimer(), 0.f);
}

TEST_F(PickableSpawnerTest, TheNewestItemGoesFirstAndItsSlotIsFilledNext) {
    PickableSpawner* s = MakeSpawner();
    // Items arrive in frames 3, 7 and 11, so the pile holds three and its newest item has index 2.
    SpawnFrames(s, 12);
    ASSERT_EQ(s->PileCount(), 3);
    Pickable* newest = s->PileAt(2);
    EXPECT_EQ(s->GetProduct(), newest);
    EXPECT_EQ(s->PileCount(), 2);
    SpawnFrames(s, 4);
    ASSERT_EQ(s->PileCount(), 3);
    Pickable* next = s->PileAt(2);
    EXPECT_NE(next, nullptr);
    // Three frames, 0.375 s, outlast the jump of 0.25 s but are too few for the next spawn.
    SpawnFrames(s, 3);
    ExpectVecNear(next->transform()->Position(), SlotInWorld(2), 1e-3f);
}

TEST_F(PickableSpawnerTest, AnEmptyPileGivesNothingAndChangesNothing) {
    PickableSpawner* s = MakeSpawner();
    SpawnFrames(s, 2);
    EXPECT_EQ(s->GetProduct(), nullptr);
    // A failed take leaves the timer at two frames' worth, so two more frames complete the
    // interval.
    EXPECT_FLOAT_EQ(s->CurrentTimer(), 0.25f);
    EXPECT_EQ(SpawnFrames(s, 2), std::vector<int>{1});
}

TEST_F(PickableSpawnerTest, ANewItemStartsAtTheBuildingAndJumpsIntoItsSlot) {
    PickableSpawner* s = MakeSpawner();
    SpawnFrames(s, 4);
    Pickable* item = s->PileAt(0);
    ASSERT_NE(item, nullptr);
    // In the frame that spawns it the item has not moved yet; the jump advances from the next
    // frame on.
    ExpectVecNear(item->transform()->Position(), kSpawnerAt);
    ExpectVecNear(item->transform()->EulerAngles(), Vec3(0.f));
    SpawnFrames(s, 1);
    EXPECT_GT(item->transform()->Position().y, 0.05f) << "hops on its way";
    Run(definition->JumpDuration());
    ExpectVecNear(item->transform()->Position(), SlotInWorld(0), 1e-3f);
    // The item lands with a half turn relative to the stacking point, although it started
    // unrotated.
    ExpectVecNear(item->transform()->LocalEulerAngles(), Vec3(0.f, 180.f, 0.f), 1e-2f);
}

TEST_F(PickableSpawnerTest, ThePileTurnsWithItsStackingPointButIsNeverScaled) {
    struct Case {
        const char* name;
        Vec3 euler;
        Vec3 scale;
    };
    const Case cases[] = {
        {"plain", Vec3(0.f), Vec3(1.f)},
        {"quarter turn", Vec3(0.f, 90.f, 0.f), Vec3(1.f)},
        {"scaled up", Vec3(0.f), Vec3(3.f)},
        {"turned and squashed", Vec3(0.f, -35.f, 0.f), Vec3(0.5f, 2.f, 0.25f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        point->SetEulerAngles(c.euler);
        point->SetLocalScale(c.scale);
        PickableSpawner* s = MakeSpawner();
        SpawnFrames(s, 16);
        // The fourth item spawns in the last of the 16 frames, so it needs this extra time to
        // land.
        Run(0.5f);
        ASSERT_EQ(s->PileCount(), 4);
        for (int i = 0; i < 4; ++i) {
            const Vec3 expected =
                point->Position() + math::FromEuler(c.euler) * QuorviaHelper::GetPoint(i, kTwoByTwo);
            ExpectVecNear(s->PileAt(i)->transform()->Position(), expected, 1e-3f);
        }
        while (Pickable* p = s->GetProduct()) p->ReleaseToPool();
        Object::Destroy(s->gameObject());
    }
}

TEST_F(PickableSpawnerTest, WithoutAFeedingZoneNothingIsSpawnedAndItIsSaidOnce) {
    LogCapture log;
    PickableSpawner* s = MakeSpawner(false);
    SpawnFrames(s, 20);
    EXPECT_EQ(s->PileCount(), 0);
    // Five intervals pass in these 20 frames, yet there is a single error.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Pickable spawner has no stacking point (no feeding zone)."));
    s->SetStockpilePoint(point);
    // The first item comes after a full interval, so no time was gathered while the point was
    // missing.
    EXPECT_EQ(SpawnFrames(s, 4), std::vector<int>{3});
}

TEST_F(PickableSpawnerTest, ImpossibleConfigurationIsRepairedOrReported) {
    LogCapture log;
    definition->SetSpawnInterval(0.f);
    EXPECT_FLOAT_EQ(definition->SpawnInterval(), SpawnerDefinition::kMinSpawnInterval);
    definition->SetSpawningLayout(RowColumnHeight{0, 2, 31, 0.f, 0.f});
    // Zero rows are raised to 1 and a height of 31 is cut to 30. Together with the interval that
    // makes three repaired values, matching the three errors below; the spacings of 0 raise none.
    EXPECT_EQ(definition->SpawningLayout().GetCapacity(), 1 * 2 * 30);
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);

    log.Clear();
    GameObject* go = GameObject::CreateInactive("Bare Spawner");
    auto* bare = go->AddComponent<PickableSpawner>();
    go->SetActive(true);
    EXPECT_TRUE(log.Contains("Pickable spawner has no SpawnerDefinition."));
    EXPECT_EQ(bare->ProductType(), nullptr);
    EXPECT_EQ(bare->GetProduct(), nullptr);
    // No check follows: the point is that a spawner without a definition gets through its frames
    // without crashing.
    Frames(5);
}

TEST_F(PickableSpawnerTest, UpgradeIsABindableMethod) {
    // The method is looked up by the names of its type and itself as text, so renaming either one
    // breaks this lookup.
    const MethodInfo* method = MethodRegistry::Find("PickableSpawner", "Upgrade");
    ASSERT_NE(method, nullptr);
    PickableSpawner* s = MakeSpawner();
    method->invoke(s, MethodArg{});
    method->invoke(s, MethodArg{});
    EXPECT_EQ(s->WorkSpeedMultiplier(), 2);
}

}  // namespace
}  // namespace qv::test
