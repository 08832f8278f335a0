/*
 * Checks what happens to tweens that are killed, completed, paused or restarted, by handle or by
 * target, from outside a frame and from inside their own callbacks. Run advances the manager by a
 * number of frames, 0.1 s each unless a step is given, and the expected values are worked out from
 * that step. Tweens update in the order they were created, which decides whether a callback
 * reaches another tween before or after its turn. Callbacks capture handles and counters by
 * reference, so these are declared before the tween that uses them.
 */
#include <functional>
#include <stdexcept>
#include <string>

#include "TweenFixture.h"
#include "engine/core/Log.h"

using namespace qv;
using namespace qv::test;

namespace {

using ControlTest = TweenTest;

TEST_F(ControlTest, ATweenKillingItselfFromItsUpdateNeverCallsBackAgain) {
    int updates = 0;
    bool completed = false;
    // Declared apart from its assignment because the setter captures it by reference and needs the
    // finished handle when it runs.
    TweenHandle h;
    h = Tween::To(0.f, 1.f, 0.3f, [&](float) {
            if (++updates == 2) h.Kill();
        }).OnUpdate([this] {
              Log("update");
          }).OnComplete([&] { completed = true; });
    // Ten frames last well past the 0.3 s duration, so a tween that survived the kill would have
    // had time to complete.
    Run(10);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(calls.size(), 1u);  // the OnUpdate after the value of the killing update does not run
    EXPECT_FALSE(completed);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(ControlTest, KillingALaterTweenFromACallbackStopsItInTheSameFrame) {
    TweenHandle victim;
    int victimUpdates = 0;
    // Created before the victim so that it runs first in each frame. In the opposite order the
    // victim would get a second update in frame 2.
    Tween::DelayedCall(0.2f, [&] { victim.Kill(); });
    victim = Tween::To(0.f, 1.f, 1.f, [&](float) { ++victimUpdates; });
    Run(5);
    EXPECT_EQ(victimUpdates, 1);  // frame 1 only; in frame 2 the call came first
}

TEST_F(ControlTest, CompleteFromInsideItsOwnUpdateEndsItOnce) {
    float last = -1;
    int completions = 0;
    TweenHandle h;
    // Complete is called while the tween is still inside its own frame update. It must push the
    // end value 8 through the setter and finish there, without the interrupted update finishing
    // the tween a second time.
    h = Tween::To(0.f, 8.f, 1.f, [&](float v) { last = v; }).OnUpdate([&] { h.Complete(); }).OnComplete([&] {
        ++completions;
    });
    Run(3);
    EXPECT_EQ(last, 8.f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(ControlTest, ACountingTweenMayKillItselfWhenThePriceIsPaid) {
    // The unlocker's pattern: the update action ends its own tween at a threshold.
    TweenHandle spending;
    std::vector<int> seen;
    spending = Tween::To(0, 100, 1.f, [&](int x) {
                   seen.push_back(x);
                   if (x >= 50) spending.Kill();
               }).SetEase(Ease::Linear);
    Run(20);
    // Linear over 1 s gives 10, 20, 30, 40 and 50 in the first five frames. The kill at 50 keeps
    // 60 from being delivered, though 15 more frames run.
    EXPECT_EQ(seen.back(), 50);
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(ControlTest, RestartFromItsOwnCompletionKeepsItAlive) {
    int completions = 0;
    TweenHandle h;
    // The restart happens while the tween is ending, so it has to win over the automatic kill that
    // follows completion. The third completion does not restart, and the tween then dies as usual.
    h = Tween::To(0.f, 1.f, 0.2f, nullptr).OnComplete([&] {
        if (++completions < 3) h.Restart();
    });
    // Each pass takes about two frames, so 20 frames leave ample room for a fourth completion if
    // one were to happen.
    Run(20);
    EXPECT_EQ(completions, 3);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(ControlTest, StaleHandlesNeverTouchTheTweenThatReusesTheSlot) {
    // A recyclable tween gives its slot back once it ends. A handle holds the slot's index and a
    // generation, and the generation tells the old user of a slot from the new one.
    TweenHandle old = Tween::To(0.f, 1.f, 0.1f, nullptr).SetRecyclable(true);
    Run(2);
    // The first tween has to be over before the second is made, or the slot would not be free for
    // it.
    ASSERT_FALSE(old.IsActive());
    float value = 0;
    TweenHandle fresh = Tween::To(0.f, 1.f, 1.f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    ASSERT_EQ(fresh.Index(), old.Index());  // the pool hands the same slot back
    EXPECT_NE(fresh.Generation(), old.Generation());
    old.Kill();
    old.Complete();
    old.Pause();
    // The chained setters must be ignored as well. If they reached the new tween, InQuad would
    // make the value below 0.25 and the delay would leave it at 0, instead of the linear 0.5.
    old.SetEase(Ease::InQuad).SetDelay(5.f).SetLoops(3);
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    Run(5);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
}

TEST_F(ControlTest, FinishedTweensAreRecycledWithoutGrowingThePool) {
    int done = 0;
    constexpr int kBurst = 1500;  // more than one storage block
    // Durations run from 0.1 to 0.5 s, so the burst ends over several frames and slots come free
    // at different times. Six frames cover the longest with one to spare.
    for (int i = 0; i < kBurst; ++i)
        Tween::To(0.f, 1.f, 0.1f * (1 + i % 5), nullptr).OnComplete([&] { ++done; });
    Run(6);
    // The first burst sets the size of the pool; the 20 later ones must fit into the slots it
    // freed.
    const size_t slots = Manager().SlotCount();
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < kBurst; ++i)
            Tween::To(0.f, 1.f, 0.1f * (1 + i % 5), nullptr).OnComplete([&] { ++done; });
        Run(6);
    }
    EXPECT_EQ(done, kBurst * 21);
    EXPECT_EQ(Manager().SlotCount(), slots);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(ControlTest, CompleteWithAndWithoutCallbacks) {
    float a = 0, b = 0;
    int completions = 0;
    TweenHandle ha = Tween::To(0.f, 4.f, 1.f, [&](float v) { a = v; }).OnComplete([&] { ++completions; });
    TweenHandle hb = Tween::To(0.f, 4.f, 1.f, [&](float v) { b = v; }).OnComplete([&] { ++completions; });
    Run(2);
    // Both calls jump to the end value and end the tween. The argument decides just whether the
    // completion action runs, hence one completion from two tweens.
    ha.Complete(true);
    hb.Complete(false);
    EXPECT_EQ(a, 4.f);
    EXPECT_EQ(b, 4.f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(ha.IsActive());
    EXPECT_FALSE(hb.IsActive());
}

TEST_F(ControlTest, CompleteLeavesInfiniteLoopsRunning) {
    TweenHandle h = Tween::To(0.f, 1.f, 1.f, nullptr).SetLoops(kInfiniteLoops, LoopType::Yoyo);
    // An endless tween has no end value to jump to, so Complete leaves it playing. Kill(true) ends
    // it all the same.
    h.Complete();
    EXPECT_TRUE(h.IsPlaying());
    h.Kill(true);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(ControlTest, KillWithCompleteRunsTheCompletion) {
    float v = 0;
    bool done = false;
    TweenHandle h = Tween::To(0.f, 2.f, 1.f, [&](float x) { v = x; }).OnComplete([&] { done = true; });
    // No frame has run yet, so the value 2 and the completion both come from this call.
    h.Kill(true);
    EXPECT_TRUE(done);
    EXPECT_EQ(v, 2.f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(ControlTest, RestartGoesBackToTheStartIncludingTheDelay) {
    std::vector<float> values;
    TweenHandle h = Tween::To(0.f, 1.f, 0.5f, [&](float v) { values.push_back(v); })
                        .SetEase(Ease::Linear)
                        .SetDelay(0.25f)
                        .SetAutoKill(false);
    // One second covers the 0.25 s delay and the 0.5 s duration, leaving the tween complete but
    // still alive.
    Run(10);
    EXPECT_TRUE(h.IsComplete());
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    values.clear();
    h.Restart();
    EXPECT_EQ(values, (std::vector<float>{0.f}));  // start value shown at once
    // 0.2 s is still inside the 0.25 s delay, so no value arrives.
    Run(2);
    EXPECT_EQ(values.size(), 1u);  // the delay again
    Run(1);
    // 0.3 s less the delay is 0.05 s of play, a tenth of the duration.
    EXPECT_NEAR(values.back(), 0.1f, 1e-5f);
    // Passing false skips the delay, so one frame is 0.1 s of play out of 0.5 s, which gives 0.2.
    h.Restart(false);
    Run(1);
    EXPECT_NEAR(values.back(), 0.2f, 1e-5f);
}

TEST_F(ControlTest, PerTargetOperations) {
    Transform* a = NewTransform("a");
    Transform* b = NewTransform("b");
    int completions = 0;
    Tween::Move(a, Vec3(1, 0, 0), 1.f).OnComplete([&] { ++completions; });
    Tween::Scale(a, 2.f, 1.f).OnComplete([&] { ++completions; });
    TweenHandle onB = Tween::Move(b, Vec3(1, 0, 0), 1.f);
    // A value tween has no target of its own; SetTarget makes it answer to calls for a, which is
    // why CompleteAll counts three.
    TweenHandle value = Tween::To(0.f, 1.f, 1.f, nullptr).SetTarget(a);
    Run(2);

    EXPECT_EQ(Tween::PauseAll(b), 1);
    Run(2);
    const Vec3 heldB = b->Position();
    EXPECT_FALSE(onB.IsPlaying());
    EXPECT_EQ(Tween::PlayAll(b), 1);

    EXPECT_EQ(Tween::CompleteAll(a), 3);  // without completion actions
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(a->Position(), Vec3(1, 0, 0));
    EXPECT_EQ(a->LocalScale(), Vec3(2.f));
    EXPECT_FALSE(value.IsActive());

    Run(1);
    EXPECT_GT(b->Position().x, heldB.x);
    EXPECT_EQ(Tween::KillAll(b), 1);
    EXPECT_FALSE(onB.IsActive());
    // The count covers tweens that were still alive, so a second call finds none.
    EXPECT_EQ(Tween::KillAll(b), 0);
}

TEST_F(ControlTest, PerTargetCallsFromInsideTheUpdateAreSafe) {
    Transform* a = NewTransform("a");
    Transform* b = NewTransform("b");
    bool bDone = false;
    int aUpdates = 0;
    // Creation order matters here: b's move comes before the delayed call in the list and a's move
    // after it. The callback thus changes entries on both sides of the one being updated.
    Tween::Move(b, Vec3(5, 0, 0), 1.f).OnComplete([&] { bDone = true; });
    Tween::DelayedCall(0.3f, [&] {
        Tween::CompleteAll(b, true);          // an earlier tween in the list
        Tween::KillAll(a);                    // a later one
        Tween::Move(a, Vec3(0, 9, 0), 0.1f);  // starts next frame
    });
    TweenHandle aMove = Tween::Move(a, Vec3(1, 0, 0), 1.f).OnUpdate([&] { ++aUpdates; });
    Run(3);
    EXPECT_TRUE(bDone);
    EXPECT_EQ(b->Position(), Vec3(5, 0, 0));
    // The call fires in frame 3 before a's move has its turn, so that move updates in frames 1 and
    // 2.
    EXPECT_EQ(aUpdates, 2);
    EXPECT_FALSE(aMove.IsActive());
    Run(1);
    // The replacement lasts 0.1 s, so the one frame after its creation takes it to its end.
    EXPECT_EQ(a->Position(), Vec3(0, 9, 0));
}

TEST_F(ControlTest, ATweenWhoseTargetIsDestroyedDiesQuietly) {
    Transform* t = NewTransform("doomed");
    GameObject* owner = GameObject::Create("owner");
    bool called = false;
    TweenHandle move = Tween::Move(t, Vec3(3, 0, 0), 1.f).OnComplete([&] { called = true; });
    // The delay keeps the setter from running before the owner is destroyed at 0.2 s; otherwise
    // the flag would be set by normal play.
    TweenHandle value =
        Tween::To(0.f, 1.f, 1.f, [&](float) { called = true; }).SetTarget(owner).SetDelay(0.5f);
    Run(2);
    Object::Destroy(t->gameObject());
    Object::Destroy(owner);
    // Two seconds go past the end of both tweens, 1 s and 1.5 s, so a survivor would have called
    // back by then.
    Run(20);
    EXPECT_FALSE(called);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(value.IsActive());
}

// A tween of no transform is the caller's fault: it raises, naming the kind, and leaves nothing behind.
// A handle that is null (or stale) still takes every call quietly, and a null target reaches nothing.
TEST_F(ControlTest, ANullTransformRaisesAndStartsNothing) {
    // Pairs a start function with the word its error message must contain. Functions that share a
    // kind share the wording, so moves and scales both expect "move or scale".
    struct Start {
        const char* kind;
        std::function<TweenHandle()> start;
    };
    const Start starts[] = {
        {"move or scale", [] { return Tween::Move(nullptr, Vec3(1.f), 1.f); }},
        {"move or scale", [] { return Tween::LocalMove(nullptr, Vec3(1.f), 1.f); }},
        {"move or scale", [] { return Tween::Scale(nullptr, 2.f, 1.f); }},
        {"rotation", [] { return Tween::Rotate(nullptr, Vec3(0, 90, 0), 1.f); }},
        {"rotation", [] { return Tween::LocalRotate(nullptr, Vec3(0, 90, 0), 1.f); }},
        {"jump", [] { return Tween::Jump(nullptr, Vec3(1.f), 1.f, 1, 1.f); }},
        {"jump", [] { return Tween::LocalJump(nullptr, Vec3(1.f), 1.f, 1, 1.f); }},
        {"punch", [] { return Tween::PunchScale(nullptr, Vec3(1.f), 1.f); }},
        {"punch", [] { return Tween::PunchPosition(nullptr, Vec3(1.f), 1.f); }},
        {"shake", [] { return Tween::ShakeScale(nullptr, Vec3(1.f), 1.f); }},
        {"shake", [] { return Tween::ShakePosition(nullptr, Vec3(1.f), 1.f); }},
    };
    LogCapture log;
    for (const Start& s : starts) {
        SCOPED_TRACE(s.kind);
        try {
            s.start();
            // Reached when the start function returned normally, which would otherwise pass
            // unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("a ") + s.kind + " needs a transform"),
                      std::string::npos)
                << e.what();
        }
    }
    // The exception must come before a tween is registered, or leave none behind.
    EXPECT_EQ(Manager().ActiveCount(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(Tween::KillAll(nullptr), 0);
    EXPECT_EQ(Tween::CompleteAll(nullptr), 0);
    TweenHandle none;
    // A default handle refers to no tween, yet its setters return something that can be chained
    // on.
    none.SetEase(Ease::InQuad).Restart();
    none.Kill();
    EXPECT_FALSE(none.IsPlaying());
    Run(2);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

}  // namespace

namespace {

using ReplayTest = TweenTest;

TEST_F(ReplayTest, APreparedPunchReplaysFromItsStartOnEveryRestart) {
    // A counter icon's bounce: built once, paused at once, kept after its end, restarted per arrival.
    Transform* icon = NewTransform("icon");
    TweenHandle bounce =
        Tween::PunchScale(icon, Vec3(0.7f), 0.3f, {.elasticity = 0.f}).SetAutoKill(false).Pause();
    // Half a second is longer than the bounce, so an unpaused one would have moved and ended here.
    Run(5);
    EXPECT_EQ(icon->LocalScale(), Vec3(1.f));
    bounce.Restart();
    Run(1, 0.02f);
    const Vec3 first = icon->LocalScale();
    EXPECT_GT(first.x, 1.1f);
    Run(3, 0.02f);
    bounce.Restart();  // another arrival mid-bounce
    Run(1, 0.02f);
    // Exact equality works because both samples are 0.02 s after a restart. A restart that took
    // the scale of the moment as its rest scale would give a different result.
    EXPECT_EQ(icon->LocalScale(), first);  // from the start again, around the same rest scale
    // With the frame before, this is 0.32 s of play, just past the 0.3 s end.
    Run(15, 0.02f);
    EXPECT_EQ(icon->LocalScale(), Vec3(1.f));
    EXPECT_TRUE(bounce.IsActive());
    EXPECT_TRUE(bounce.IsComplete());
}

TEST_F(ReplayTest, PausedEndlessTweensResumeWhereTheyStopped) {
    // A spinning, bobbing prop that is disabled for a while and enabled again.
    Transform* prop = NewTransform("prop", Vec3(0, 2, 0));
    TweenHandle spin =
        Tween::Rotate(prop, Vec3(0, 360, 0), 2.f).SetRelative().SetLoops(kInfiniteLoops).SetAutoKill(false);
    TweenHandle bob = Tween::Move(prop, Vec3(0, 1, 0), 1.f)
                          .SetRelative()
                          .SetLoops(kInfiniteLoops, LoopType::Yoyo)
                          .SetAutoKill(false)
                          .SetEase(Ease::Linear);
    Run(13);  // 1.3 s: the bob is on its way down
    // Relative to the start at 2, the bob reaches 3 after 1 s and has come down by 0.3 after 1.3
    // s.
    EXPECT_NEAR(prop->Position().y, 2.7f, 1e-4f);
    EXPECT_EQ(Tween::PauseAll(prop), 2);
    const Quat held = prop->Rotation();
    // These two seconds must not count as play. The rotation is compared directly, the bob by its
    // height after it resumes.
    Run(20);
    EXPECT_EQ(prop->Rotation(), held);
    spin.Play();
    bob.Play();
    Run(2);
    // 1.5 s of play puts the bob half-way down, at 3 less 0.5.
    EXPECT_NEAR(prop->Position().y, 2.5f, 1e-4f);
    Run(10);  // 2.5 s of play: back up, no drift over the cycles
    EXPECT_NEAR(prop->Position().y, 2.5f, 1e-4f);
}

}  // namespace
