/*
 * Checks the engine clock and the random generator by driving frames of chosen length and drawing
 * from a fixed seed. Frame time is clamped and scaled before it feeds the fixed steps, while
 * unscaled and real time follow their own rules. Clock state carries over between frames, so the
 * order of the frames matters.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

using namespace qv;

namespace {

struct StepCounter : Component {
    int steps = 0;
    float seenDelta = 0;
    void OnPhysicsStep() override {
        ++steps;
        // Read inside the step, where the delta is the fixed 0.02 and not the frame's length.
        seenDelta = Time::DeltaTime();
    }
};

TEST(TimeTest, FixedStepsFollowScaledTimeAndDeltaIsClamped) {
    Engine engine;
    auto* c = GameObject::Create()->AddComponent<StepCounter>();
    engine.Frame(0.001f);  // start
    c->steps = 0;
    engine.Frame(0.1f);
    // 0.1 divided by 0.02 gives five steps; the 0.001 from the starting frame is too small to add
    // another.
    EXPECT_EQ(c->steps, 5);
    EXPECT_FLOAT_EQ(c->seenDelta, 0.02f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f);
    engine.Frame(2.0f);  // a hitch is clamped to 1/3 s
    EXPECT_NEAR(Time::DeltaTime(), 1.f / 3.f, 1e-6);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 2.0f);
    Time::SetTimeScale(0.5f);
    c->steps = 0;
    engine.Frame(0.08f);
    // At half speed 0.08 counts as 0.04, which is two steps.
    EXPECT_EQ(c->steps, 2);
    Time::SetTimeScale(0);
    engine.Frame(0.5f);
    // The counter was not reset, so an unchanged 2 means that a time scale of zero runs no steps.
    EXPECT_EQ(c->steps, 2);
    EXPECT_EQ(Time::DeltaTime(), 0.f);
}

TEST(TimeTest, RealtimeSinceStartupIsTheWallClockNotTheSimulatedTime) {
    Engine engine;
    engine.RunFrames(100, 1.f);  // 100 simulated seconds in well under one real second
    EXPECT_DOUBLE_EQ(Time::UnscaledNow(), 100.0);
    EXPECT_GE(Time::RealtimeSinceStartup(), 0.0);
    EXPECT_LT(Time::RealtimeSinceStartup(), 50.0);
}

TEST(RandomTest, RangesAndReproducibility) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 10; ++i) first.push_back(Random::Range(3, 7));
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        sawMin |= v == 3;
        sawMaxMinusOne |= v == 6;
        const float f = Random::Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
        const Vec2 p = Random::InsideUnitCircle();
        ASSERT_LE(glm::dot(p, p), 1.f + 1e-6f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    // Integer ranges exclude the upper bound, but an empty range returns its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(42);
    for (int v : first) EXPECT_EQ(Random::Range(3, 7), v);
}

}  // namespace
