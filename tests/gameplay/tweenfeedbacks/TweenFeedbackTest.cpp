/*
 * Plays scale feedbacks on a transform whose scale is already being animated and checks where the
 * scale ends up. A feedback must first bring the running tween to its end value, then animate
 * around that, so repeated plays start from a settled scale.
 */
#include "engine/core/Assets.h"
#include "engine/tween/Tween.h"
#include "gameplay/tweenfeedbacks/PunchScaleFeedback.h"
#include "gameplay/tweenfeedbacks/ShakeScaleFeedback.h"
#include "tests/gameplay/pools/PoolFixture.h"

namespace qv::test {
namespace {

using TweenFeedbackTest = PoolFixture;

TEST_F(TweenFeedbackTest, PlayFinishesWhatRanOnTheTransformWithoutItsCompletion) {
    auto* punch = Assets::Create<PunchScaleFeedback>();
    punch->SetDuration(0.4f);
    punch->SetTargetScale(Vec3(0.3f));
    Transform* t = GameObject::Create("Source")->transform();
    bool grown = false;
    Tween::Scale(t, Vec3(3.f), 1.f).OnComplete([&] { grown = true; });
    Run(2);
    punch->Play(t);
    // Only two frames of the growth have run, yet the scale is already at its end value of 3: Play
    // jumps there before the punch starts.
    ExpectVecNear(t->LocalScale(), Vec3(3.f));
    EXPECT_FALSE(grown);
    Run(1);
    EXPECT_GT(std::abs(t->LocalScale().x - 3.f), 1e-3f);  // punching
    Run(3);
    ExpectVecNear(t->LocalScale(), Vec3(3.f));
}

TEST_F(TweenFeedbackTest, ReplayingAFeedbackMidwayNeverLetsTheScaleDrift) {
    auto* punch = Assets::Create<PunchScaleFeedback>();
    punch->SetDuration(0.5f);
    punch->SetTargetScale(Vec3(0.5f));
    auto* shake = Assets::Create<ShakeScaleFeedback>();
    shake->SetDuration(0.5f);
    shake->SetTargetScale(Vec3(0.4f));
    Transform* t = GameObject::Create("Source")->transform();
    // Even rounds punch and odd ones shake, so each play after the first cuts into the other kind
    // of feedback.
    for (int i = 0; i < 6; ++i) {
        (i % 2 ? static_cast<TweenFeedback*>(shake) : punch)->Play(t);
        Run(2);
    }
    Run(10);
    ExpectVecNear(t->LocalScale(), Vec3(1.f));
}

}  // namespace
}  // namespace qv::test
