// Sources: thresholds as increments, the items each hit throws out and where they land, the one
// feedback per effective hit, and the depletion cycle (shrink, hidden in real time, regrow).
#include <glm/geometric.hpp>

#include "engine/audio/AudioService.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/gameplay/gathering/GatheringFixture.h"

namespace qv::test {
namespace {

using GatherableSourceTest = GatheringFixture;

// A hit pays for the running totals that lie above the old hit points and at or below the new
// ones. Steps of 3, 3 and 4 give totals of 3, 6 and 10: hits of 4 reach 4, 8 and 12, the last
// clamped to 10, and so throw 1, 2 and 3 items. A total of 0 is never crossed, since a source
// starts there.
TEST_F(GatherableSourceTest, ThresholdsAreIncrementsAndEachHitPaysTheThresholdsItCrosses) {
    const struct {
        const char* name;
        std::vector<Threshold> steps;
        std::vector<int> hits;
        std::vector<int> thrown;  // items thrown by each hit
        int depletedAfter;        // hits until depleted, 0 for never
    } cases[] = {
        {"3/3/4 hit by 4", {{3, 1}, {3, 2}, {4, 3}}, {4, 4, 4}, {1, 2, 3}, 3},
        {"a burst clamped to the maximum", {{3, 1}, {3, 2}, {4, 3}}, {25}, {6}, 1},
        {"two thresholds in one hit", {{3, 1}, {3, 2}, {4, 3}}, {7, 1}, {3, 0}, 0},
        {"a hit of 0", {{3, 1}, {3, 2}, {4, 3}}, {0, 2}, {0, 0}, 0},
        {"a first increment of 0 is never paid", {{0, 5}, {4, 2}}, {4}, {2}, 1},
        {"hits on a depleted source change nothing", {{5, 1}}, {5, 5, 5}, {1, 0, 0}, 1},
        {"a negative hit is clamped at 0", {{5, 1}}, {-3, 5}, {0, 1}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GatherableSource* source = Source(Kind(c.name, c.steps));
        int raised = 0;
        // The event is raised once for a hit that throws something, not once per item: the burst
        // of 25 throws six items and raises it once.
        source->GatheredPickableInstantiated.Subscribe([&](GatherableSource& s) {
            EXPECT_EQ(&s, source);
            ++raised;
        });
        int expectedRaises = 0;
        for (size_t i = 0; i < c.hits.size(); ++i) {
            const size_t before = source->InstantiatedPickables().size();
            source->TakeHit(c.hits[i]);
            EXPECT_EQ(static_cast<int>(source->InstantiatedPickables().size() - before), c.thrown[i])
                << "hit " << i;
            expectedRaises += c.thrown[i] > 0 ? 1 : 0;
            // No frame runs between the hits, so a depleted source cannot start to regrow and must
            // stay depleted for the rest of the case.
            EXPECT_EQ(source->Depleted(), c.depletedAfter > 0 && static_cast<int>(i) + 1 >= c.depletedAfter)
                << "hit " << i;
        }
        EXPECT_EQ(raised, expectedRaises);
        Object::Destroy(source->gameObject());
        Frames(1);
    }
}

TEST_F(GatherableSourceTest, TheRunningTotalsAndTheMaximum) {
    GatherableDefinition& kind = Kind("tree", {{3, 1}, {3, 2}, {4, 3}});
    const HitPointThreshold& t = kind.HitPoints();
    ASSERT_EQ(t.CalculatedValue().size(), 3u);
    EXPECT_EQ(t.CalculatedValue()[0].HitPoint, 3);
    EXPECT_EQ(t.CalculatedValue()[1].HitPoint, 6);
    EXPECT_EQ(t.CalculatedValue()[2].HitPoint, 10);
    EXPECT_EQ(t.CalculatedValue()[2].PickableSpawnCount, 3);
    EXPECT_EQ(kind.MaxHitPoint(), 10);
    // The reward starts with a pool and an amount so that a call which crosses nothing has to
    // clear both, not just leave them alone.
    GatherableReward reward{logPool, 99};
    EXPECT_FALSE(kind.Gather(4, 5, reward));
    EXPECT_EQ(reward.PickablePool, nullptr);
    EXPECT_EQ(reward.Amount, 0);
    // Going from 2 to 10 crosses 3, 6 and 10, which adds up to 1 + 2 + 3 = 6 items. The call
    // before, from 4 to 5, lies between two totals.
    EXPECT_TRUE(kind.Gather(2, 10, reward));
    EXPECT_EQ(reward.PickablePool, logPool);
    EXPECT_EQ(reward.Amount, 6);
}

TEST_F(GatherableSourceTest, RewardsLandExactlyAtTheSpawnRadiusAroundTheSource) {
    const Vec3 at(4.f, 0.5f, -2.f);
    GatherableSource* source = Source(Kind("rock", {{10, 12}}), at, 2.5f);
    source->TakeHit(10);
    Run(0.4f);
    ASSERT_EQ(source->InstantiatedPickables().size(), 12u);
    for (const Ref<Pickable>& item : source->InstantiatedPickables()) {
        const Vec3 p = item->transform()->Position();
        EXPECT_NEAR(p.y, at.y, 1e-4f);
        EXPECT_NEAR(glm::length(Vec2(p.x - at.x, p.z - at.z)), 2.5f, 1e-4f);
        EXPECT_EQ(item->Definition(), logKind);
    }
}

TEST_F(GatherableSourceTest, ExactlyOneFeedbackPerEffectiveHitAndNoneWhileDepleted) {
    CountingFeedback spawned, hit;
    GatherableDefinition& kind = Kind("tree", {{3, 1}, {3, 2}});
    kind.SetFeedbacks(true, &spawned, &hit);
    GatherableSource* source = Source(kind);
    const struct {
        int damage;
        int spawned, hit;
    } steps[] = {{0, 0, 1}, {2, 0, 2}, {1, 1, 2}, {5, 2, 2}, {5, 2, 2}};
    // The expected numbers are plays so far, not plays per hit. With totals of 3 and 6, the hits
    // of 0 and 2 cross nothing and play the hit feedback. The next two each cross a total and play
    // the spawn feedback in its place. The last finds the source depleted and plays neither.
    for (const auto& s : steps) {
        source->TakeHit(s.damage);
        EXPECT_EQ(spawned.plays, s.spawned) << "after " << s.damage;
        EXPECT_EQ(hit.plays, s.hit) << "after " << s.damage;
    }
}

TEST_F(GatherableSourceTest, DepletedItShrinksHidesForIdleRealSecondsRegrowsAndStartsAgainFromZero) {
    // It regrows to its own size.
    GatherableSource* source = Source(Kind("tree", {{4, 1}}, 2.f), Vec3(0.f), 1.5f, Vec3(1.5f));
    Transform* visual = source->VisualTransform();
    source->TakeHit(10);
    ASSERT_TRUE(source->Depleted());
    // Shrinking takes 0.5 s, so the visual is still there at 0.3 s and gone at 0.6 s. The 2 s of
    // hiding start at about 0.5 s, and the 2.1 s run below outlasts them.
    Run(0.3f);
    EXPECT_TRUE(visual->gameObject()->ActiveSelf()) << "still shrinking";
    Run(0.3f);
    EXPECT_FALSE(visual->gameObject()->ActiveSelf()) << "hidden once shrunk";
    EXPECT_TRUE(source->gameObject()->ActiveSelf()) << "the source and its collider stay";

    // The hidden time is real time: it runs on while the game is paused.
    Time::SetTimeScale(0.f);
    source->TakeHit(4);
    EXPECT_EQ(source->InstantiatedPickables().size(), 1u) << "a hit while hidden throws nothing";
    Run(2.1f);
    Time::SetTimeScale(1.f);
    EXPECT_TRUE(visual->gameObject()->ActiveSelf()) << "growing back";
    EXPECT_TRUE(source->Depleted()) << "not available while it grows";
    // Regrowing takes 1 s, so this run is long enough even if none of the growth happened during
    // the pause.
    Run(1.05f);
    EXPECT_FALSE(source->Depleted());
    EXPECT_EQ(source->CurrentHitPoint(), 0);
    test::ExpectVecNear(visual->LocalScale(), Vec3(1.5f));
    source->TakeHit(4);
    // The item from the first depletion was not collected and is still listed, so the new one
    // makes two.
    EXPECT_EQ(source->InstantiatedPickables().size(), 2u) << "pays again from 0";
}

TEST_F(GatherableSourceTest, ADestroyedSourceTakesItsUncollectedItemsWithIt) {
    GatherableSource* source = Source(Kind("tree", {{1, 3}}));
    source->TakeHit(1);
    // The list is copied because the source's own list goes away with it. The copied references
    // turn empty once their items are destroyed.
    std::vector<Ref<Pickable>> thrown = source->InstantiatedPickables();
    ASSERT_EQ(thrown.size(), 3u);
    Object::Destroy(source->gameObject());
    Frames(1);
    for (const Ref<Pickable>& item : thrown) EXPECT_FALSE(item) << "no stray item left in the world";
    // The pool makes new ones.
    Pickable* fresh = logPool->TakeFromPool();
    ASSERT_NE(fresh, nullptr);
    fresh->ReleaseToPool();
}

TEST_F(GatherableSourceTest, BadContentIsLoggedAgainstTheAssetAndHitsDoNothingHarmful) {
    LogCapture log;
    GatherableDefinition& empty = Kind("NoSteps", {});
    GatherableDefinition& unset = Kind("UnsetFeedbacks", {{2, 1}});
    unset.SetFeedbacks(true, nullptr, nullptr);
    // Kind has already enabled this definition, before its feedbacks were unset. Enabling it again
    // makes it check the new state and log the error.
    unset.OnEnable();
    for (const char* name : {"NoSteps", "UnsetFeedbacks"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(std::any_of(log.Entries().begin(), log.Entries().end(), [&](const LogEntry& e) {
            return e.level == LogLevel::Error && e.context == name;
        }));
    }
    GatherableSource* never = Source(empty);
    never->TakeHit(5);
    EXPECT_TRUE(never->InstantiatedPickables().empty());
    GatherableSource* quiet = Source(unset);
    // Two hits of 1 reach the only total, 2, so both the hit and the spawn path run without a
    // feedback to play.
    quiet->TakeHit(1);
    quiet->TakeHit(1);
    EXPECT_EQ(quiet->InstantiatedPickables().size(), 1u);
    EXPECT_TRUE(quiet->Depleted());
    Run(0.1f);
}

TEST_F(GatherableSourceTest, EveryHitThatLandsIsHeardAndTheLastOneBreaksTheSource) {
    auto sound = [] {
        auto* s = Assets::Create<SoundEffect>();
        // The hits all land without a frame between them. No minimum interval and 16 voices keep
        // the sound's own limits from dropping a start that the counts below expect.
        s->SetMinInterval(0.f);
        s->SetMaxVoices(16);
        s->SetLayers({ToneLayer{.frequency = 300, .duration = 0.1f}});
        return s;
    };
    SoundEffect* chop = sound();
    SoundEffect* fall = sound();
    GatherableDefinition& kind = Kind("tree", {{3, 1}, {3, 2}});
    kind.SetSounds(chop, fall);
    GatherableSource* source = Source(kind);
    const struct {
        int damage;
        int chops, falls;
    } steps[] = {{2, 1, 0}, {2, 2, 0}, {5, 3, 1}, {5, 3, 1}};  // the last: depleted, nothing lands
    // The counts are totals again. The third hit takes the source from 4 past its maximum of 6, so
    // it is heard as a chop and as the fall.
    for (const auto& s : steps) {
        source->TakeHit(s.damage);
        EXPECT_EQ(AudioService::Get().Starts(chop), s.chops) << "after " << s.damage;
        EXPECT_EQ(AudioService::Get().Starts(fall), s.falls) << "after " << s.damage;
    }
}

}  // namespace
}  // namespace qv::test
