/*
 * Drives single tweens with fixed frame deltas and checks when values are reported, which values
 * they are and when completion fires. Probe is the usual sink: a tween pushes one entry per
 * reported update, so the list's size counts updates and its index gives the time. With the
 * default 0.1 s step, entry k belongs to (k + 1) * 0.1 s, less any delay. The cases cover
 * durations, delays, loops, time scale, callback order, rounding, default ease and pausing.
 */
#include <cmath>

#include "TweenFixture.h"

using namespace qv;
using namespace qv::test;

namespace {

// Records what a float tween reports, frame by frame.
struct Probe {
    std::vector<float> values;
    // The returned function holds this probe's address, so the probe must stay in place for as
    // long as its tween can still update.
    InplaceFunction<void(float)> Sink() {
        return [this](float v) { values.push_back(v); };
    }
};

using TimingTest = TweenTest;

// Float deltas added up need not give exactly 1, yet the tween has to end in the expected frame
// and report exactly 10, neither a frame late nor slightly short.
TEST_F(TimingTest, EndValueIsReachedExactlyAtTheDurationForCommonDeltas) {
    for (float dt : {0.1f, 0.02f, 1.f / 60.f, 1.f / 30.f, 0.05f}) {
        SCOPED_TRACE(dt);
        // Rounded because the quotient of two floats may fall just below the whole frame count,
        // and a plain cast would then lose a frame.
        const int frames = static_cast<int>(std::lround(1.f / dt));
        Probe p;
        bool completed = false;
        TweenHandle h =
            Tween::To(0.f, 10.f, 1.f, p.Sink()).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
        Run(frames - 1, dt);
        EXPECT_FALSE(completed);
        EXPECT_TRUE(h.IsActive());
        Run(1, dt);
        EXPECT_TRUE(completed);
        ASSERT_EQ(p.values.size(), static_cast<size_t>(frames));
        EXPECT_EQ(p.values.back(), 10.f);
        EXPECT_FALSE(h.IsActive());  // auto-kill
    }
}

TEST_F(TimingTest, ATweenCreatedDuringAFrameFirstMovesInTheNextFrame) {
    struct Starter : Component {
        Probe* probe = nullptr;
        int startAtFrame = 0;
        void OnUpdate() override {
            // Starts the tween from inside a component's update, in one chosen frame.
            if (Time::FrameCount() == static_cast<uint64_t>(startAtFrame))
                Tween::To(0.f, 1.f, 1.f, probe->Sink()).SetEase(Ease::Linear);
        }
    };
    Probe p;
    auto* s = GameObject::Create("starter")->AddComponent<Starter>();
    s->probe = &p;
    s->startAtFrame = 3;
    Run(3);
    EXPECT_TRUE(p.values.empty());  // created in OnUpdate of frame 3: no advance in frame 3
    Run(1);
    ASSERT_EQ(p.values.size(), 1u);
    EXPECT_NEAR(p.values[0], 0.1f, 1e-6f);  // frame 4's delta
}

// After three frames 0.3 - 0.25 = 0.05 s is left over and goes into the first cycle, not lost. At
// 1.3 s, 1.05 s have been played, which is 0.05 s into the second.
TEST_F(TimingTest, DelayIsWaitedOutOnceAndTheRemainderCarriesOver) {
    Probe p;
    Tween::To(0.f, 1.f, 1.f, p.Sink()).SetEase(Ease::Linear).SetDelay(0.25f).SetLoops(2);
    Run(2);
    EXPECT_TRUE(p.values.empty());
    Run(1);  // 0.3 s: 0.05 into the first cycle
    ASSERT_EQ(p.values.size(), 1u);
    EXPECT_NEAR(p.values[0], 0.05f, 1e-5f);
    Run(10);  // 1.3 s: 0.05 into the second cycle, no second delay
    EXPECT_NEAR(p.values.back(), 0.05f, 1e-5f);
}

TEST_F(TimingTest, LoopsRestartAndYoyo) {
    struct Case {
        LoopType type;
        int loops;
        // A yoyo with an even number of loops finishes on its way back, so it ends at the start
        // value.
        float final;
    } cases[] = {{LoopType::Restart, 3, 1.f}, {LoopType::Yoyo, 3, 1.f}, {LoopType::Yoyo, 2, 0.f}};
    for (const Case& c : cases) {
        Probe p;
        int completions = 0;
        Tween::To(0.f, 1.f, 1.f, p.Sink()).SetEase(Ease::InQuad).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completions;
        });
        // 4 s, longer than the longest case of 3 s, so the size check also shows that nothing is
        // reported after the end.
        Run(40);
        ASSERT_EQ(p.values.size(), static_cast<size_t>(10 * c.loops));
        EXPECT_NEAR(p.values[4], 0.25f, 1e-5f);  // 0.5 s into the first cycle, eased in-quad
        // 1.5 s: restart is in its second cycle again at 0.25; yoyo runs back, mirrored in time.
        EXPECT_NEAR(p.values[14], 0.25f, 1e-5f);
        // Entry 11 is at 1.2 s. Restart is 0.2 into its second cycle, 0.2^2 = 0.04; yoyo is back
        // at 0.8, 0.8^2 = 0.64.
        const float at12 = c.type == LoopType::Yoyo ? 0.64f : 0.04f;  // yoyo at 1.2 s is back at 0.8 s
        EXPECT_NEAR(p.values[11], at12, 1e-5f);
        EXPECT_EQ(p.values.back(), c.final);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TimingTest, InfiniteLoopsNeverComplete) {
    Probe p;
    bool completed = false;
    TweenHandle h =
        Tween::To(0.f, 1.f, 0.5f, p.Sink()).SetLoops(kInfiniteLoops).OnComplete([&] { completed = true; });
    // 10 s, or twenty cycles, with one value reported per frame.
    Run(100);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_EQ(p.values.size(), 100u);
}

TEST_F(TimingTest, UnscaledTweensRunWhileTimeScaleIsZero) {
    Probe scaled, unscaled;
    bool called = false;
    Tween::To(0.f, 1.f, 1.f, scaled.Sink()).SetEase(Ease::Linear);
    // SetUpdate(true) puts the tween on unscaled time, as the last argument does for the delayed
    // call below.
    Tween::To(0.f, 1.f, 1.f, unscaled.Sink()).SetEase(Ease::Linear).SetUpdate(true);
    Tween::DelayedCall(
        0.5f, [&] { called = true; }, true);
    Time::SetTimeScale(0.f);
    Run(5);
    EXPECT_TRUE(called);
    EXPECT_NEAR(unscaled.values.back(), 0.5f, 1e-5f);
    for (float v : scaled.values) EXPECT_EQ(v, 0.f);
    // The scaled tween gained nothing while the scale was zero, so one frame at double speed takes
    // it from 0 to 0.2.
    Time::SetTimeScale(2.f);
    Run(1);
    EXPECT_NEAR(scaled.values.back(), 0.2f, 1e-5f);
}

TEST_F(TimingTest, DelayedCallUsesScaledTimeByDefault) {
    int calls = 0;
    Tween::DelayedCall(0.3f, [&] { ++calls; });
    // At half speed a frame is worth 0.05 s, so 0.3 s takes six frames.
    Time::SetTimeScale(0.5f);
    Run(5);
    EXPECT_EQ(calls, 0);  // 0.25 s of game time
    Run(1);
    EXPECT_EQ(calls, 1);
    Run(10);
    EXPECT_EQ(calls, 1);
}

// The delayed call was created between a and b and so fires between them. Within a tween the
// update comes first, also in the frame that completes it.
TEST_F(TimingTest, UpdateRunsBeforeCompleteAndTweensCompleteInCreationOrder) {
    Tween::To(0.f, 1.f, 0.2f, nullptr).OnUpdate([this] { Log("a.update"); }).OnComplete([this] {
        Log("a.done");
    });
    Tween::DelayedCall(0.2f, [this] { Log("call"); });
    Tween::To(0, 5, 0.2f, nullptr).OnUpdate([this] { Log("b.update"); }).OnComplete([this] {
        Log("b.done");
    });
    Run(2);
    const std::vector<std::string> expected = {"a.update", "b.update", "a.update", "a.done",
                                               "call",     "b.update", "b.done"};
    EXPECT_EQ(calls, expected);
}

TEST_F(TimingTest, IntTweensRoundAndReportEveryUpdate) {
    std::vector<int> values;
    Tween::To(20, 70, 1.f, [&](int v) { values.push_back(v); }).SetEase(Ease::Linear);
    std::vector<int> flat;
    // Start and end are equal, yet both frames of its 0.2 s must report.
    Tween::To(20, 20, 0.2f, [&](int v) { flat.push_back(v); });
    Run(10);
    ASSERT_EQ(values.size(), 10u);
    EXPECT_EQ(values[0], 25);
    EXPECT_EQ(values[2], 35);
    EXPECT_EQ(values.back(), 70);
    EXPECT_EQ(flat, (std::vector<int>{20, 20}));
}

// With a relative end the 2 is added to the start: 5 + 2 = 7, and 6 halfway.
TEST_F(TimingTest, RelativeEndAndSnapping) {
    Probe rel, snap;
    Tween::To(5.f, 2.f, 1.f, rel.Sink()).SetRelative().SetEase(Ease::Linear);
    Tween::To(0.f, 10.f, 1.f, snap.Sink()).SetSnapping(true).SetEase(Ease::Linear);
    Run(10);
    EXPECT_EQ(rel.values.back(), 7.f);
    EXPECT_NEAR(rel.values[4], 6.f, 1e-5f);
    for (float v : snap.values) EXPECT_EQ(v, std::round(v));
}

// The default is taken when a tween is created, not at its first update: a keeps out-quad, 1 -
// 0.5^2 = 0.75, while b gets in-cubic, 0.5^3 = 0.125.
TEST_F(TimingTest, DefaultEaseIsOutQuadAndConfigurable) {
    EXPECT_EQ(Tween::DefaultEase(), Ease::OutQuad);
    Probe a, b;
    Tween::To(0.f, 1.f, 1.f, a.Sink());
    Tween::SetDefaultEase(Ease::InCubic);
    Tween::To(0.f, 1.f, 1.f, b.Sink());
    Run(5);
    EXPECT_NEAR(a.values.back(), 0.75f, 1e-5f);
    EXPECT_NEAR(b.values.back(), 0.125f, 1e-5f);
}

TEST_F(TimingTest, PausedTweensHoldAndResume) {
    Probe p;
    TweenHandle h = Tween::To(0.f, 1.f, 1.f, p.Sink()).SetEase(Ease::Linear);
    Run(3);
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    Run(5);
    EXPECT_EQ(p.values.size(), 3u);
    h.Play();
    Run(2);
    // Three frames before the pause and two after make 0.5 s; the five paused ones do not count.
    EXPECT_NEAR(p.values.back(), 0.5f, 1e-5f);
}

// With no duration to divide by, the first update goes straight to the end value, reports it once
// and completes.
TEST_F(TimingTest, ZeroDurationTweenEndsOnItsFirstUpdate) {
    Probe p;
    bool done = false;
    Tween::To(0.f, 3.f, 0.f, p.Sink()).OnComplete([&] { done = true; });
    Run(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(p.values, (std::vector<float>{3.f}));
}

}  // namespace
