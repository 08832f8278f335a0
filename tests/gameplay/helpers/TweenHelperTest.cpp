/*
 * Runs the tween helpers frame by frame and checks what they leave behind: positions, scales,
 * active state, parents, pool counts and the number of completions. The tests start a helper, run
 * to just before its expected end, check that nothing has finished, then run the last frame, so a
 * change in a helper's duration shows up as a failure. At 0.1 s a frame, Run(5) is half a second.
 * The pooled items come from the fixture's pool, and the last tests cover empty actions and null
 * objects.
 */
#include <cmath>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/helpers/TweenHelper.h"
#include "gameplay/tweenfeedbacks/PunchScaleFeedback.h"
#include "gameplay/tweenfeedbacks/ShakeScaleFeedback.h"
#include "tests/gameplay/pools/PoolFixture.h"

namespace qv::test {
namespace {

// Every helper is driven by a real engine at a fixed 0.1 s frame; a tween started before a frame
// first advances in it.
class TweenHelperTest : public PoolFixture {
  protected:
    Transform* NewTransform(const char* name, Vec3 position = Vec3(0.f)) {
        Transform* t = GameObject::Create(name)->transform();
        t->SetPosition(position);
        return t;
    }
};

TEST_F(TweenHelperTest, JumpToDisappearIntoPoolReturnsTheItemAfterTheJumpAndTheShrink) {
    Pickable* item = pool->TakeFromPool();
    item->transform()->SetPosition(Vec3(0.f));
    // The jump takes 0.5 s, or five frames, and the shrink starts only after it and takes two
    // more. The item therefore goes back to the pool on the seventh frame and still counts as
    // taken on the sixth.
    TweenHelper::JumpToDisappearIntoPool(item, Vec3(4, 0, 0), 2.f, 1, 0.5f);
    Run(5);
    ExpectVecNear(item->transform()->Position(), Vec3(4, 0, 0));  // landed, not yet shrunk
    ExpectVecNear(item->transform()->LocalScale(), kTemplateScale);
    Run(1);
    EXPECT_TRUE(item->gameObject()->ActiveSelf());
    EXPECT_EQ(pool->IdleCount(), 0u);
    EXPECT_LT(item->transform()->LocalScale().x, kTemplateScale.x);
    Run(1);  // duration + 0.2 s
    EXPECT_FALSE(item->gameObject()->ActiveSelf());
    EXPECT_EQ(pool->IdleCount(), 1u);
    // The scale is back at the template's once the item is in the pool, so the next one to take it
    // does not get a shrunken item.
    ExpectVecNear(item->transform()->LocalScale(), kTemplateScale);
    // Running on shows that the item is released once; a second release would raise the idle count
    // to 2.
    Run(5);
    EXPECT_EQ(pool->IdleCount(), 1u);
    EXPECT_EQ(pool->TakeFromPool(), item);
}

TEST_F(TweenHelperTest, DisappearSlowlyToPoolShrinksForATenthOfAFifthThenReleases) {
    Pickable* item = pool->TakeFromPool();
    TweenHandle shrink = TweenHelper::DisappearSlowlyToPool(item);
    EXPECT_FLOAT_EQ(shrink.Duration(), 0.2f);
    Run(1);
    EXPECT_TRUE(item->gameObject()->ActiveSelf());
    Run(1);
    EXPECT_FALSE(item->gameObject()->ActiveSelf());
    EXPECT_EQ(pool->IdleCount(), 1u);
    ExpectVecNear(item->transform()->LocalScale(), kTemplateScale);
}

TEST_F(TweenHelperTest, MoveUICompletesAtOnePointThreeTimesItsDuration) {
    Transform* icon = NewTransform("Icon", Vec3(10, 0, 0));
    Transform* image = NewTransform("Image");
    // Parented to the icon because the motion has two legs: first to the given world position,
    // then home to the parent's origin.
    image->SetParent(icon, true);
    image->SetLocalScale(Vec3(0.f));
    int completions = 0;
    TweenHelper::MoveUI(image, Vec3(0, 5, 0), 1.f, [&] { ++completions; });
    // The first leg takes 0.3 of the duration and ends at full scale. The second takes the whole
    // duration, so with 1 s the completion comes on frame 13, at half scale.
    Run(3);
    ExpectVecNear(image->Position(), Vec3(0, 5, 0));
    ExpectVecNear(image->LocalScale(), Vec3(1.f));
    Run(9);
    EXPECT_EQ(completions, 0);
    Run(1);
    EXPECT_EQ(completions, 1);
    ExpectVecNear(image->LocalPosition(), Vec3(0.f));
    ExpectVecNear(image->LocalScale(), Vec3(0.5f));
    Run(5);
    EXPECT_EQ(completions, 1);
}

struct SpendCase {
    int required, collected, balance;
    int end;
    float durationShare;  // of spendingSpeed
};

// The count ends at the price or at collected plus balance, whichever is smaller, and the time is
// that end's share of the price. With price 100, collected 20 and balance 50 it ends at 70, so it
// takes 0.7 * 2 s = 1.4 s, or 14 frames.
TEST_F(TweenHelperTest, SpendResourceCountsAsFarAsTheBalanceReachesOverItsShareOfTheTime) {
    const float spendingSpeed = 2.f;
    const SpendCase cases[] = {
        {100, 20, 50, 70, 0.7f}, {100, 20, 500, 100, 1.0f}, {100, 20, 0, 20, 0.2f}, {100, 20, 80, 100, 1.0f}};
    for (const SpendCase& c : cases) {
        SCOPED_TRACE("balance " + std::to_string(c.balance));
        std::vector<int> seen;
        TweenHandle spending;
        TweenHelper::SpendResource(c.required, c.collected, c.balance, spending, spendingSpeed, Ease::Linear,
                                   [&](int v) { seen.push_back(v); });
        // This holds for an empty balance too: the count then stays at 20, but the tween still
        // runs for its 0.4 s.
        ASSERT_TRUE(spending.IsActive());
        const float duration = c.durationShare * spendingSpeed;
        EXPECT_NEAR(spending.Duration(), duration, 1e-5f);
        // Rounded, because a quotient such as 1.4 / 0.1 may land just under 14 in floating point
        // and a plain cast would lose a frame.
        const int frames = static_cast<int>(std::lround(duration / kDt));
        Run(frames - 1);
        EXPECT_TRUE(spending.IsActive());
        Run(1);
        EXPECT_FALSE(spending.IsActive());  // auto-killed at its end
        // Asserted since back() on an empty vector is undefined.
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), c.end);
        for (int v : seen) {
            EXPECT_GE(v, c.collected);
            EXPECT_LE(v, c.end);
        }
    }
}

TEST_F(TweenHelperTest, SpendResourceRefusesAPriceBelowOne) {
    TweenHandle spending;
    EXPECT_THROW(TweenHelper::SpendResource(0, 0, 10, spending, 1.f, Ease::Linear, nullptr),
                 std::invalid_argument);
}

TEST_F(TweenHelperTest, ShowSlowlyActivatesFirstThenGrows) {
    Transform* sign = NewTransform("Sign");
    sign->SetLocalScale(Vec3(0.f));
    sign->gameObject()->SetActive(false);
    int completions = 0;
    TweenHelper::ShowSlowly(sign, Vec3(2.f), 0.5f, [&] { ++completions; });
    // Checked before a frame has run: the object is switched on by the call itself, while its
    // scale is still zero.
    EXPECT_TRUE(sign->gameObject()->ActiveSelf());
    Run(4);
    EXPECT_EQ(completions, 0);
    Run(1);
    EXPECT_EQ(completions, 1);
    ExpectVecNear(sign->LocalScale(), Vec3(2.f));
}

// With neither a duration nor a completion given, the shrink takes 0.2 s and the helper switches
// the object off itself.
TEST_F(TweenHelperTest, DisappearSlowlyDeactivatesOnlyWhenTheShrinkEnds) {
    Transform* lid = NewTransform("Lid");
    TweenHelper::DisappearSlowly(lid);
    Run(1);
    EXPECT_TRUE(lid->gameObject()->ActiveSelf());
    EXPECT_GT(lid->LocalScale().x, 0.f);
    Run(1);
    EXPECT_FALSE(lid->gameObject()->ActiveSelf());
    EXPECT_LT(lid->LocalScale().x, 1e-6f);
    EXPECT_GT(lid->LocalScale().x, 0.f);  // never an exact zero scale
}

// This form hands the end over to the caller: the completion runs and the object stays active, so
// hiding it is up to the action.
TEST_F(TweenHelperTest, DisappearSlowlyWithACompletionLeavesTheObjectActive) {
    Transform* rock = NewTransform("Rock");
    int completions = 0;
    TweenHelper::DisappearSlowly(rock, 0.3f, [&] { ++completions; });
    Run(2);
    EXPECT_EQ(completions, 0);
    Run(1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(rock->gameObject()->ActiveSelf());
}

TEST_F(TweenHelperTest, SetParentAndJumpHopsToTheNewParentsOriginAndHides) {
    Transform* to = NewTransform("Pocket", Vec3(0, 1, 0));
    Transform* coin = NewTransform("Coin", Vec3(5, 0, 0));
    int jumped = 0;
    TweenHelper::SetParentAndJump(coin, to, [&] { ++jumped; });
    EXPECT_EQ(coin->Parent(), to);
    // The parent changes at once but the world position is kept, so the hop starts from where the
    // coin was seen. It then takes 0.4 s to reach the new parent's origin.
    ExpectVecNear(coin->Position(), Vec3(5, 0, 0));
    Run(3);
    EXPECT_EQ(jumped, 0);
    EXPECT_TRUE(coin->gameObject()->ActiveSelf());
    Run(1);
    EXPECT_EQ(jumped, 1);
    ExpectVecNear(coin->LocalPosition(), Vec3(0.f));
    EXPECT_FALSE(coin->gameObject()->ActiveSelf());
}

// This short form also turns the item half round about the vertical axis while it moves.
TEST_F(TweenHelperTest, ASlotJumpLandsTurnedAround) {
    Transform* item = NewTransform("Item");
    TweenHelper::Jump(item, Vec3(1, 0, 2), 0.3f);
    Run(3);
    ExpectVecNear(item->Position(), Vec3(1, 0, 2));
    ExpectVecNear(item->LocalEulerAngles(), Vec3(0, 180, 0), 1e-3f);
}

TEST_F(TweenHelperTest, TheFiveParameterJumpIsLinearAndTheOneWithACompletionUsesTheDefaultEase) {
    Transform* linear = NewTransform("Linear");
    Transform* eased = NewTransform("Eased");
    TweenHandle jump = TweenHelper::Jump(linear, Vec3(10, 0, 0), 1.f, 1, 1.f);
    EXPECT_TRUE(jump.IsActive());
    int completions = 0;
    TweenHelper::Jump(eased, Vec3(10, 0, 0), 1.f, 1, 1.f, [&] { ++completions; });
    Run(5);
    // Halfway through, the linear jump has covered 5 of its 10 units, while the other is wherever
    // the default ease puts it at 0.5. The expected value is computed from that ease, so the test
    // holds if the default changes.
    EXPECT_NEAR(linear->Position().x, 5.f, 1e-3f);
    EXPECT_NEAR(eased->Position().x, 10.f * Easing::Evaluate(Tween::DefaultEase(), 0.5f), 1e-3f);
    Run(5);
    EXPECT_EQ(completions, 1);
    ExpectVecNear(linear->Position(), Vec3(10, 0, 0));
    ExpectVecNear(eased->Position(), Vec3(10, 0, 0));
}

// Item motions run many times a second, so the helpers mark them for reuse of their storage.
TEST_F(TweenHelperTest, TheReturnedItemMotionsAreRecyclable) {
    Pickable* item = pool->TakeFromPool();
    EXPECT_TRUE(TweenHelper::Jump(NewTransform("A"), Vec3(1, 0, 0), 1.f, 1, 1.f).Recyclable());
    EXPECT_TRUE(TweenHelper::Jump(NewTransform("B"), NewTransform("Target")).Recyclable());
    EXPECT_TRUE(TweenHelper::DisappearSlowlyToPool(item).Recyclable());
}

TEST_F(TweenHelperTest, AJumpToATransformGoesWhereItWasAtTheCall) {
    Transform* target = NewTransform("Target", Vec3(3, 0, 0));
    Transform* item = NewTransform("Item");
    TweenHandle jump = TweenHelper::Jump(item, target);
    EXPECT_FLOAT_EQ(jump.Duration(), 1.f);
    // Moved after the call: the jump took the target's position when it was made and does not
    // follow it, so the item lands at x = 3.
    target->SetPosition(Vec3(-3, 0, 0));
    Run(10);
    ExpectVecNear(item->Position(), Vec3(3, 0, 0));
}

TEST_F(TweenHelperTest, DelayedCallRunsWhileTheGameIsPaused) {
    // With the time scale at zero, a delay counted in game time would not end; this one still runs
    // out after three frames.
    Time::SetTimeScale(0.f);
    int calls = 0;
    TweenHelper::DelayedCall(0.3f, [&] { ++calls; });
    Run(2);
    EXPECT_EQ(calls, 0);
    Run(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenHelperTest, CompleteAllJumpsToTheEndAndKillAllStopsBothWithoutCompletions) {
    Transform* a = NewTransform("A");
    Transform* b = NewTransform("B");
    int completions = 0;
    Tween::Move(a, Vec3(10, 0, 0), 1.f).OnComplete([&] { ++completions; });
    Tween::Move(b, Vec3(10, 0, 0), 1.f).OnComplete([&] { ++completions; });
    Run(2);
    // Sets the end position at once but does not run the completion action, unlike a tween that
    // reaches its end by itself.
    TweenHelper::CompleteAll(a);
    ExpectVecNear(a->Position(), Vec3(10, 0, 0));
    // Taken before the kill, so the comparison after ten more frames shows that the transform
    // stays where it was stopped.
    const Vec3 stopped = b->Position();
    TweenHelper::KillAllTweens(b);
    Run(10);
    ExpectVecNear(b->Position(), stopped);
    EXPECT_EQ(completions, 0);
}

// Calling an empty std::function throws, so a helper has to check the action before running it.
// The ten frames below reach past the end of each motion, including the 0.4 s hop, so the point
// where each action would run is passed.
TEST_F(TweenHelperTest, AllHelpersAcceptAnEmptyAction) {
    Transform* t = NewTransform("T");
    TweenHelper::Jump(t, Vec3(1, 0, 0), 1.f, 1, 0.2f, nullptr);
    TweenHelper::ShowSlowly(t, Vec3(1.f), 0.2f, nullptr);
    TweenHelper::MoveUI(NewTransform("Image"), Vec3(0.f), 0.2f, nullptr);
    TweenHelper::DisappearSlowly(NewTransform("U"), 0.2f, nullptr);
    TweenHelper::SetParentAndJump(NewTransform("V"), t, nullptr);
    TweenHelper::DelayedCall(0.1f, nullptr);
    Run(10);
    ExpectVecNear(t->Position(), Vec3(1, 0, 0));
}

// The helpers keep the tween library's rule: a null object is the caller's fault and raises, before any
// tween exists (a half-built sequence would otherwise play on its own). Per-transform operations on null
// reach nothing.
TEST_F(TweenHelperTest, HelpersRefuseANullObjectAndStartNothing) {
    Transform* t = NewTransform("T");
    Transform* none = nullptr;
    auto* punch = Assets::Create<PunchScaleFeedback>();
    auto* shake = Assets::Create<ShakeScaleFeedback>();
    // The calls are wrapped in functions so that they run one by one inside the loop, each under
    // its own name in the trace. Both feedback assets are in the list, so the refusal is also
    // checked when the helper is reached through them.
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"Jump to a slot", [&] { TweenHelper::Jump(none, Vec3(1.f), 0.3f); }},
        {"linear Jump", [&] { TweenHelper::Jump(none, Vec3(1.f), 1.f, 1, 1.f); }},
        {"Jump with completion", [&] { TweenHelper::Jump(none, Vec3(1.f), 1.f, 1, 1.f, nullptr); }},
        {"Jump of null", [&] { TweenHelper::Jump(none, t); }},
        {"Jump to null", [&] { TweenHelper::Jump(t, none); }},
        {"JumpToDisappearIntoPool",
         [&] { TweenHelper::JumpToDisappearIntoPool(nullptr, Vec3(0.f), 1.f, 1, 1.f); }},
        {"DisappearSlowlyToPool", [&] { TweenHelper::DisappearSlowlyToPool(nullptr); }},
        {"SetParentAndJump", [&] { TweenHelper::SetParentAndJump(none, t, nullptr); }},
        {"ShowSlowly", [&] { TweenHelper::ShowSlowly(none, Vec3(1.f), 1.f, nullptr); }},
        {"DisappearSlowly", [&] { TweenHelper::DisappearSlowly(none); }},
        {"DisappearSlowly with completion", [&] { TweenHelper::DisappearSlowly(none, 1.f, nullptr); }},
        {"MoveUI", [&] { TweenHelper::MoveUI(none, Vec3(1.f), 1.f, nullptr); }},
        {"PunchScale", [&] { TweenHelper::PunchScale(none, Vec3(1.f), 1.f); }},
        {"ShakeScale", [&] { TweenHelper::ShakeScale(none, Vec3(1.f), 1.f); }},
        {"PunchScaleFeedback", [&] { punch->Play(none); }},
        {"ShakeScaleFeedback", [&] { shake->Play(none); }},
    };
    // The count before the calls is the measure for each of them: a throw that came after a tween
    // had been created would leave it higher.
    const size_t running = TweenManager::Get().ActiveCount();
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        EXPECT_THROW(call(), std::invalid_argument);
        EXPECT_EQ(TweenManager::Get().ActiveCount(), running);
    }
    // These two accept null without throwing, since they act on the tweens of a transform and null
    // has none.
    TweenHelper::CompleteAll(none);
    TweenHelper::KillAllTweens(none);
    Run(2);
    EXPECT_EQ(TweenManager::Get().ActiveCount(), running);
}

}  // namespace
}  // namespace qv::test
