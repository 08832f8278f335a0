/*
 * Builds tween sequences, steps time by hand and checks what the children wrote and which
 * callbacks fired. A sequence is put together before the first Run, because appending is refused
 * once it has started. Run(n) advances n frames of 0.1 s unless a delta is passed, so a frame
 * count reads as tenths of a second of timeline. Where callback order matters, callbacks add names
 * to the fixture's calls list through Log. The cases go from placement in time through easing,
 * loops and nesting to killing, completing, misuse and restarting.
 */
#include <cmath>

#include "TweenFixture.h"
#include "engine/core/Log.h"
#include "engine/tween/Easing.h"

using namespace qv;
using namespace qv::test;

namespace {

using SequenceTest = TweenTest;

// The timeline is a 0 to 1 s, b 0 to 0.5, d 0.25 to 0.75, c 1 to 2, then a callback, a 0.5 s gap
// and a last callback. Insert leaves the append point alone, which is why the next callback lands
// at 2.0 and not at 0.75.
TEST_F(SequenceTest, AppendJoinInsertCallbacksAndIntervalsLandAtTheirTimes) {
    // -1 lies outside the tweened range, so a setter that has not run yet can be told from one
    // that wrote 0.
    float a = -1, b = -1, c = -1, d = -1;
    auto track = [](float& out) { return [&out](float v) { out = v; }; };
    Sequence seq = Tween::CreateSequence();
    seq.Append(Tween::To(0.f, 1.f, 1.f, track(a)).SetEase(Ease::Linear).OnComplete([this] { Log("a"); }))
        .Join(Tween::To(0.f, 1.f, 0.5f, track(b)).SetEase(Ease::Linear).OnComplete([this] { Log("b"); }))
        .Append(Tween::To(0.f, 1.f, 1.f, track(c)).SetEase(Ease::Linear).OnComplete([this] { Log("c"); }))
        .Insert(0.25f,
                Tween::To(0.f, 1.f, 0.5f, track(d)).SetEase(Ease::Linear).OnComplete([this] { Log("d"); }))
        .AppendCallback([this] { Log("callback at 2.0"); })
        .AppendInterval(0.5f)
        .AppendCallback([this] { Log("callback at 2.5"); });
    seq.OnComplete([this] { Log("sequence"); });

    Run(5);  // 0.5 s
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    EXPECT_EQ(b, 1.f);
    // d started at 0.25 s and lasts 0.5 s, so it is (0.5 - 0.25) / 0.5 = 0.5 of the way.
    EXPECT_NEAR(d, 0.5f, 1e-5f);
    EXPECT_EQ(c, -1.f);  // not reached yet
    EXPECT_EQ(seq.Duration(), 2.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    Run(10);  // 1.5 s
    EXPECT_NEAR(c, 0.5f, 1e-5f);
    Run(5);  // 2.0 s
    // Completions come in order of end time, not of adding: b 0.5, d 0.75, a 1.0, c 2.0. The
    // callback at 2.0 follows c, which ends at the same moment.
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "d", "a", "c", "callback at 2.0"}));
    // At 2.4 s only the trailing interval is running, and it alone keeps the sequence active.
    Run(4);
    EXPECT_TRUE(seq.IsActive());
    Run(1);  // 2.5 s
    EXPECT_EQ(calls.back(), "sequence");
    EXPECT_EQ(calls[calls.size() - 2], "callback at 2.5");
    EXPECT_FALSE(seq.IsActive());
}

// The boot scene's loading animation: squash, jump 150 up while stretching, fall back; the whole
// 2.4 s timeline eased in-cubic, looping forever.
struct LoadingAnimation {
    // 1.2 s squash + 0.6 s jump + 0.6 s fall; must match the durations in Build.
    static constexpr float kCycle = 2.4f;
    Vec3 rest;

    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    // Expected scale and height at a point of the (eased) timeline.
    Vec3 Scale(double s) const {
        // A second, independent computation of what Build animates. OutQuad in the last two phases
        // is the default ease, since Build sets none on the joined scales.
        const Vec3 squash(1.3f, 0.8f, 1.f), stretch(0.7f, 2.f, 1.f), one(1.f);
        if (s <= 1.2) return Lerp(one, squash, Easing::Evaluate(Ease::InCubic, float(s / 1.2)));
        if (s <= 1.8) return Lerp(squash, stretch, Easing::Evaluate(Ease::OutQuad, float((s - 1.2) / 0.6)));
        return Lerp(stretch, one, Easing::Evaluate(Ease::OutQuad, float((s - 1.8) / 0.6)));
    }
    float Height(double s) const {
        if (s <= 1.2) return rest.y;
        if (s <= 1.8) return rest.y + 150.f * Easing::Evaluate(Ease::OutCubic, float((s - 1.2) / 0.6));
        return rest.y + 150.f - 150.f * Easing::Evaluate(Ease::InCubic, float((s - 1.8) / 0.6));
    }
    // The relative moves of +150 and -150 cancel, so a cycle ends at the height it began. Each
    // Join starts together with the Append before it, giving three phases.
    static Sequence Build(Transform* t) {
        Sequence seq = Tween::CreateSequence();
        seq.Append(Tween::Scale(t, Vec3(1.3f, 0.8f, 1.f), 1.2f).SetEase(Ease::InCubic))
            .Append(Tween::LocalMove(t, Vec3(0, 150, 0), 0.6f).SetRelative().SetEase(Ease::OutCubic))
            .Join(Tween::Scale(t, Vec3(0.7f, 2.f, 1.f), 0.6f))
            .Append(Tween::LocalMove(t, Vec3(0, -150, 0), 0.6f).SetRelative().SetEase(Ease::InCubic))
            .Join(Tween::Scale(t, Vec3(1.f), 0.6f));
        // This ease bends the timeline's own clock and comes on top of the children's eases.
        seq.SetEase(Ease::InCubic).SetLoops(kInfiniteLoops, LoopType::Restart);
        return seq;
    }
};

// 48 frames of 0.05 s make one 2.4 s cycle, so five cycles are compared frame by frame. An error
// carried from one loop into the next would grow past the tolerances.
TEST_F(SequenceTest, LoadingAnimationLoopsWithoutDrift) {
    Transform* t = NewTransform("loading", Vec3(0, 40, 0));
    LoadingAnimation anim{t->LocalPosition()};
    Sequence seq = LoadingAnimation::Build(t);
    const float dt = 0.05f;
    double real = 0;
    for (int frame = 1; frame <= 48 * 5; ++frame) {
        Run(1, dt);
        real += dt;
        // Rounding may put a cycle's last frame on either side of the wrap. Both sides give the
        // same pose, scale one at rest height, so the comparison holds either way.
        const double inCycle = std::fmod(real + 1e-9, LoadingAnimation::kCycle);
        // The in-cubic ease of the whole timeline: 1.2 s into a cycle gives 2.4 * 0.5^3 = 0.3 s,
        // still early in the squash.
        const double s = LoadingAnimation::kCycle * std::pow(inCycle / LoadingAnimation::kCycle, 3.0);
        SCOPED_TRACE(frame);
        ExpectVecNear(t->LocalScale(), anim.Scale(s), 2e-3f);
        EXPECT_NEAR(t->LocalPosition().y, anim.Height(s), 0.05f);
        EXPECT_EQ(t->LocalPosition().x, 0.f);
    }
    EXPECT_NEAR(seq.Duration(), 2.4f, 1e-6f);
    EXPECT_TRUE(seq.IsPlaying());
    // Killed without completing when its component goes: the graphic stays where it is.
    seq.Kill();
    const Vec3 held = t->LocalPosition();
    Run(10);
    EXPECT_EQ(t->LocalPosition(), held);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

// The first pair takes 0.3 s. In the second the scale lasts 1 s and the joined move 0.7 s; the
// longer one decides, so the callback falls at 1.3 s, frame 13.
TEST_F(SequenceTest, FlyingCounterImageCompletesAtOnePointThreeDurations) {
    Transform* icon = NewTransform("icon", Vec3(100, 50, 0));
    Transform* image = NewTransform("image", Vec3(0, 0, 0));
    image->SetLocalScale(Vec3(0.f));
    image->SetParent(icon, true);
    const float d = 1.f;
    int doneAtFrame = 0, frame = 0;
    Sequence seq = Tween::CreateSequence();
    // Move aims at the position that Position() reports, while LocalMove is relative to the icon,
    // so ending at local zero puts the image on the icon.
    seq.Append(Tween::Move(image, Vec3(30, 40, 0), 0.3f * d))
        .Join(Tween::Scale(image, Vec3(1.f), 0.3f * d))
        .Append(Tween::Scale(image, Vec3(0.5f), d).SetEase(Ease::InBack, 5.f))
        .Join(Tween::LocalMove(image, Vec3(0.f), 0.7f * d).SetEase(Ease::InQuart))
        .AppendCallback([&] { doneAtFrame = frame; });
    seq.SetRecyclable(true);
    for (frame = 1; frame <= 20; ++frame) {
        Run(1);
        if (frame == 3) ExpectVecNear(image->Position(), Vec3(30, 40, 0));
    }
    EXPECT_EQ(doneAtFrame, 13);
    EXPECT_EQ(image->LocalPosition(), Vec3(0.f));
    EXPECT_EQ(image->LocalScale(), Vec3(0.5f));
}

// The inner sequence lasts 1 s (tween plus interval) and the outer 0.5 + 1 = 1.5 s per loop, 3 s
// in all.
TEST_F(SequenceTest, NestedSequencesAndLoopsReplayTheirChildren) {
    int innerDone = 0, aDone = 0, outerDone = 0;
    float a = 0;
    Sequence inner = Tween::CreateSequence();
    inner
        .Append(Tween::To(0.f, 1.f, 0.5f, [&](float v) { a = v; }).SetEase(Ease::Linear).OnComplete([&] {
            ++aDone;
        }))
        .AppendInterval(0.5f);
    inner.OnComplete([&] { ++innerDone; });
    Sequence outer = Tween::CreateSequence();
    outer.AppendInterval(0.5f).Append(inner);
    outer.SetLoops(2).OnComplete([&] { ++outerDone; });
    EXPECT_FALSE(inner.IsPlaying());  // owned by the outer sequence now
    // Neither call may have an effect on a nested sequence; the value 0.4 below shows it still
    // follows its owner.
    inner.Pause();
    inner.Complete();
    Run(7);  // 0.7 s: 0.2 into the inner sequence
    EXPECT_NEAR(a, 0.4f, 1e-5f);
    // 1.6 s is 0.1 s into the second loop. Rewinding writes the start value back but fires no
    // completion, so the counts stay at 1.
    Run(9);             // 1.6 s: second loop, before the inner part
    EXPECT_EQ(a, 0.f);  // rewound
    EXPECT_EQ(aDone, 1);
    EXPECT_EQ(innerDone, 1);
    Run(14);  // 3.0 s: both loops done
    EXPECT_EQ(aDone, 2);
    EXPECT_EQ(innerDone, 2);
    EXPECT_EQ(outerDone, 1);
    EXPECT_FALSE(inner.IsActive());  // died with its owner
}

// Both moves are linear over 0.5 s, so x is twice the timeline time. At 0.5 s in-quad gives 0.25,
// hence x = 0.5; at 0.8 s it gives 0.64, hence 1.28.
TEST_F(SequenceTest, EasingAndYoyoApplyToTheWholeTimeline) {
    Transform* t = NewTransform();
    Sequence seq = Tween::CreateSequence();
    seq.Append(Tween::Move(t, Vec3(1, 0, 0), 0.5f).SetEase(Ease::Linear))
        .Append(Tween::Move(t, Vec3(2, 0, 0), 0.5f).SetEase(Ease::Linear));
    seq.SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    Run(5);
    EXPECT_NEAR(t->Position().x, 0.5f, 1e-5f);  // timeline at 0.25 s
    Run(3);
    EXPECT_NEAR(t->Position().x, 1.28f, 1e-5f);  // 0.8 s -> 0.64 s
    Run(4);
    EXPECT_NEAR(t->Position().x, 1.28f, 1e-5f);  // 1.2 s: on the way back, mirrored
    Run(8);
    EXPECT_EQ(t->Position().x, 0.f);
    EXPECT_FALSE(seq.IsActive());
}

// The jump lasts 0.5 s, its last argument, and the shrink 0.2 s, so release runs at 0.7 s, in
// frame 7.
TEST_F(SequenceTest, ItemShrinksIntoItsPoolOnlyAfterTheJumpAndTheShrink) {
    Transform* item = NewTransform("item");
    int releasedAt = 0, frame = 0;
    // Runs inside the shrink's own completion, so KillAll meets a tween that is just ending. The
    // scale of 1 set afterwards must survive the remaining frames.
    auto release = [&] {
        releasedAt = frame;
        Tween::KillAll(item);  // what returning to the pool does
        item->SetLocalScale(Vec3(1.f));
    };
    Sequence seq = Tween::CreateSequence();
    seq.Append(Tween::Jump(item, Vec3(2, 0, 0), 1.f, 1, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::Scale(item, Vec3(math::kEpsilon), 0.2f).OnComplete(release));
    seq.SetAutoKill(true).SetRecyclable(true);
    for (frame = 1; frame <= 10; ++frame) Run(1);
    EXPECT_EQ(releasedAt, 7);
    EXPECT_EQ(item->LocalScale(), Vec3(1.f));
    EXPECT_EQ(item->Position(), Vec3(2, 0, 0));
    EXPECT_FALSE(seq.IsActive());
}

// The sequence has no target of its own, so KillAll counts just the move. The callback keeps its
// place at 1 s and still fires.
TEST_F(SequenceTest, KillAllReachesNestedTweensAndTheSequenceGoesOn) {
    Transform* t = NewTransform();
    bool called = false;
    Sequence seq = Tween::CreateSequence();
    seq.Append(Tween::Move(t, Vec3(10, 0, 0), 1.f)).AppendCallback([&] { called = true; });
    Run(3);
    const Vec3 at = t->Position();
    EXPECT_EQ(Tween::KillAll(t), 1);
    Run(10);
    EXPECT_EQ(t->Position(), at);
    EXPECT_TRUE(called);
}

// Without callbacks the end value is still applied; the child's, the timeline's and the sequence's
// own callbacks all stay silent.
TEST_F(SequenceTest, CompleteRunsTheRestOfTheTimelineWithOrWithoutCallbacks) {
    for (bool withCallbacks : {true, false}) {
        calls.clear();
        float v = 0;
        Sequence seq = Tween::CreateSequence();
        seq.Append(Tween::To(0.f, 1.f, 1.f, [&](float x) { v = x; }).OnComplete([this] { Log("tween"); }))
            .AppendCallback([this] { Log("callback"); });
        seq.OnComplete([this] { Log("sequence"); });
        Run(2);
        seq.Complete(withCallbacks);
        EXPECT_EQ(v, 1.f);
        EXPECT_FALSE(seq.IsActive());
        if (withCallbacks) {
            EXPECT_EQ(calls, (std::vector<std::string>{"tween", "callback", "sequence"}));
        } else {
            EXPECT_TRUE(calls.empty());
        }
    }
}

// The kill comes at 0.3 s, while the sequence is being advanced. Had it gone on, the last tween
// would be 0.7 s in after ten frames.
TEST_F(SequenceTest, ACallbackMayKillItsOwnSequence) {
    float v = 0;
    Sequence seq = Tween::CreateSequence();
    seq.AppendInterval(0.3f)
        .AppendCallback([&] { seq.Kill(); })
        .Append(Tween::To(0.f, 1.f, 1.f, [&](float x) { v = x; }));
    Run(10);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(v, 0.f);
}

TEST_F(SequenceTest, MisuseIsLoggedAndIgnored) {
    LogCapture log;
    Sequence seq = Tween::CreateSequence();
    seq.AppendInterval(1.f);
    float v = 0;
    TweenHandle running = Tween::To(0.f, 1.f, 1.f, [&](float x) { v = x; }).SetEase(Ease::Linear);
    Run(1);
    seq.Append(Tween::To(0.f, 1.f, 1.f, nullptr));  // the sequence has started
    Sequence other = Tween::CreateSequence();
    other.Append(running);  // so has the tween
    // A sequence cannot hold itself; this is the third of the three errors counted below.
    other.Append(other);
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    Run(1);
    EXPECT_NEAR(v, 0.2f, 1e-5f);  // still on its own
}

}  // namespace

namespace {

using SequenceRestartTest = TweenTest;

TEST_F(SequenceRestartTest, RestartRewindsChildrenAndReplaysCallbacks) {
    Transform* t = NewTransform("t", Vec3(1, 0, 0));
    int callbacks = 0;
    Sequence seq = Tween::CreateSequence();
    seq.Append(Tween::Move(t, Vec3(0, 4, 0), 0.5f).SetRelative().SetEase(Ease::Linear))
        .AppendCallback([&] { ++callbacks; })
        .Append(Tween::Scale(t, 3.f, 0.5f));
    // Keeps the sequence alive after its end at 1 s, so that Restart has something to rewind.
    seq.SetAutoKill(false);
    Run(10);
    EXPECT_EQ(t->Position(), Vec3(1, 4, 0));
    EXPECT_EQ(t->LocalScale(), Vec3(3.f));
    // The start pose is back at once, with no frame run in between.
    seq.Restart();
    EXPECT_EQ(t->Position(), Vec3(1, 0, 0));  // relative start kept, not taken again
    EXPECT_EQ(t->LocalScale(), Vec3(1.f));
    Run(10);
    EXPECT_EQ(t->Position(), Vec3(1, 4, 0));
    // One call per play; the rewind itself adds none.
    EXPECT_EQ(callbacks, 2);
}

}  // namespace
